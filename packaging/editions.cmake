# What the desktop menu and the software centre say of each edition, in
# English (the default) and in Persian.

set(moshaver_NAME "Counselling Q&A")
set(moshaver_NAME_FA "پرسش و پاسخ‌های مشاوره")
set(moshaver_COMMENT "Questions and answers on the effects of fasting, raising children, balanced conduct and diet")
set(moshaver_COMMENT_FA "پرسش و پاسخ دربارهٔ آثار روزه، تربیت فرزند، تعادل در رفتار و تغذیه")

set(kalam_NAME "Theology Q&A")
set(kalam_NAME_FA "پرسش و پاسخ‌های کلام")
set(kalam_COMMENT "Questions and answers on fasting, the Night of Qadr, Imam Ali, trial and intercession, Satan and the reasons for the rulings")
set(kalam_COMMENT_FA "پرسش و پاسخ دربارهٔ روزه، شب قدر، امام علی (ع)، ابتلا و توسل، شیطان و فلسفهٔ احکام")

set(ahkam_NAME "Rulings of Fasting Q&A")
set(ahkam_NAME_FA "پرسش و پاسخ احکام")
set(ahkam_COMMENT "Questions and answers on the rulings of fasting: intention, what breaks the fast, the traveller's and missed fasts, and zakat al-fitr")
set(ahkam_COMMENT_FA "پرسش و پاسخ دربارهٔ احکام روزه: نیت، مبطلات، روزهٔ مسافر و قضا، و زکات فطره")

set(quran_NAME "Quran Q&A")
set(quran_NAME_FA "پرسش و پاسخ‌های قرآن")
set(quran_COMMENT "Questions and answers on the Quran, the narrations and the Night of Qadr")
set(quran_COMMENT_FA "پرسش و پاسخ دربارهٔ قرآن، روایات و شب قدر")

set(revayat_NAME "Ramadan Verses and Narrations")
set(revayat_NAME_FA "آیات و روایات ماه مبارک رمضان")
set(revayat_COMMENT "Verses of the Quran and narrations on the month of Ramadan, with their Persian translation")
set(revayat_COMMENT_FA "آیه‌های قرآن و روایت‌هایی دربارهٔ ماه رمضان، با ترجمهٔ فارسی")
