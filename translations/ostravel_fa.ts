<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa">
<context>
    <name>CommandLine</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>گزینهٔ ناشناخته: «%1».</translation>
    </message>
    <message>
        <source>The option &apos;%1&apos; takes no value.</source>
        <translation>گزینهٔ «%1» مقداری نمی‌پذیرد.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>آرگومان نابه‌جا: «%1».</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos;.
</source>
        <translation>%1: %2
برای راهنمایی، «%1 --help» را اجرا کنید.
</translation>
    </message>
    <message>
        <source>give either a file or --user-folder, not both.</source>
        <translation>یا پرونده‌ای را بدهید یا --user-folder را، نه هر دو را.</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>نمی‌توان «%1» را باز کرد: %2</translation>
    </message>
    <message>
        <source>Usage: %1 [--user-folder | FILE]
Shows a collection of Persian questions and answers.
Without options it opens the database in the current folder.

  FILE           open this collection where it lies: an SQLite file,
                 read and written, or a Microsoft Access file, only read
  --user-folder  open the database in the per-user data folder
                 (~/.local/share/ostravel/%1/), copying the
                 installed sample there on the first start
  -h, --help     show this text
  -v, --version  show the version

Exit status: 0 when the window is closed, 2 when the command line
is refused or FILE cannot be opened.
</source>
        <translation>کاربرد: %1 [--user-folder | FILE]
مجموعه‌ای از پرسش و پاسخ‌های فارسی را نشان می‌دهد.
بدون گزینه، پایگاه داده را از پوشهٔ کنونی باز می‌کند.

  FILE           این مجموعه را همان‌جا که هست باز می‌کند: پروندهٔ SQLite
                 خوانده و نوشته می‌شود و پروندهٔ Microsoft Access تنها خوانده
  --user-folder  پایگاه داده را از پوشهٔ دادهٔ ویژهٔ کاربر باز می‌کند
                 (~/.local/share/ostravel/%1/) و در نخستین اجرا
                 رونوشتی از نمونهٔ نصب‌شده را در آن‌جا می‌گذارد
  -h, --help     نمایش همین راهنما
  -v, --version  نمایش نسخهٔ برنامه

وضعیت خروج: 0 هنگامی که پنجره بسته شود، 2 هنگامی که فرمان پذیرفته نشود
یا FILE باز نشود.
</translation>
    </message>
</context>
<context>
    <name>Converter</name>
    <message>
        <source>Usage: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE
Makes an editable SQLite copy of a Microsoft Access database (.mdb, Jet 3 or 4;
ACE .accdb as far as libmdb reads it), with every table, column and record.
Stored queries become views of the same names that give no rows.
NEW-FILE must not exist yet; ACCESS-FILE is only read.
Exit status: 0 done, 1 the Access file cannot be read, 2 wrong arguments,
3 NEW-FILE exists already, 4 NEW-FILE cannot be written.

  -h, --help     show this text
  -v, --version  show the version
</source>
        <translation>کاربرد: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE
از پایگاه داده‌ای از Microsoft Access (پروندهٔ .mdb از نوع Jet 3 یا 4، و پروندهٔ
.accdb از نوع ACE تا جایی که libmdb آن را می‌خواند) رونوشتی ویرایش‌پذیر از نوع SQLite
می‌سازد، با همهٔ جدول‌ها، ستون‌ها و رکوردها.
پرس‌وجوهای ذخیره‌شده نماهایی با همان نام‌ها می‌شوند که هیچ سطری نمی‌دهند.
NEW-FILE نباید از پیش وجود داشته باشد؛ ACCESS-FILE تنها خوانده می‌شود.
وضعیت خروج: 0 انجام شد، 1 پروندهٔ Access خوانده نشد، 2 آرگومان‌های نادرست،
3 NEW-FILE از پیش وجود دارد، 4 NEW-FILE نوشته نشد.

  -h, --help     نمایش همین راهنما
  -v, --version  نمایش نسخهٔ برنامه
</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot;: %2</source>
        <translation>نمی‌توان «%1» را خواند: %2</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>نمی‌توان «%1» را نوشت: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already; give the name of a new file</source>
        <translation>«%1» از پیش وجود دارد؛ نام پرونده‌ای تازه را بدهید</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>چنین پرونده‌ای وجود ندارد</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Microsoft Access file</source>
        <translation>«%1» پرونده‌ای از Microsoft Access نیست</translation>
    </message>
    <message>
        <source>%1: 1 table copied from %2
</source>
        <translation>%1: یک جدول از %2 رونوشت شد
</translation>
    </message>
    <message>
        <source>%1: %2 tables copied from %3
</source>
        <translation>%1: %2 جدول از %3 رونوشت شد
</translation>
    </message>
    <message>
        <source>1 stored query became a view that gives no rows (its SQL is not copied): %1
</source>
        <translation>یک پرس‌وجوی ذخیره‌شده نمایی شد که هیچ سطری نمی‌دهد (متن SQL آن رونوشت نشده است): %1
</translation>
    </message>
    <message>
        <source>%1 stored queries became views that give no rows (their SQL is not copied): %2
</source>
        <translation>%1 پرس‌وجوی ذخیره‌شده نماهایی شدند که هیچ سطری نمی‌دهند (متن SQL آن‌ها رونوشت نشده است): %2
</translation>
    </message>
    <message>
        <source>the disk of the folder %1 is full</source>
        <translation>دیسکِ پوشهٔ %1 پر است</translation>
    </message>
</context>
<context>
    <name>DataError</name>
    <message>
        <source>the table &quot;%1&quot; cannot be copied (%2)</source>
        <translation>نمی‌توان از جدول «%1» رونوشت گرفت (%2)</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>نمی‌توان پرونده را خواند (%1)</translation>
    </message>
    <message>
        <source>the Access file is damaged: reading it does not come to an end</source>
        <translation>پروندهٔ Access آسیب دیده است: خواندن آن به پایان نمی‌رسد</translation>
    </message>
    <message>
        <source>the file cannot be read: its reading process was stopped from outside</source>
        <translation>نمی‌توان پرونده را خواند: فرایند خواندن آن از بیرون متوقف شد</translation>
    </message>
    <message>
        <source>the Access file is damaged: the Access reader (libmdb) stopped on it with signal %1 (%2)</source>
        <translation>پروندهٔ Access آسیب دیده است: خوانندهٔ Access (libmdb) هنگام خواندن آن با سیگنال %1 (%2) از کار ایستاد</translation>
    </message>
    <message>
        <source>the Access file is damaged: the Access reader (libmdb) stopped before the end</source>
        <translation>پروندهٔ Access آسیب دیده است: خوانندهٔ Access (libmdb) پیش از پایان از کار ایستاد</translation>
    </message>
    <message>
        <source>the file cannot be copied (%1)</source>
        <translation>نمی‌توان از پرونده رونوشت گرفت (%1)</translation>
    </message>
    <message>
        <source>the Access file is damaged: %1</source>
        <translation>پروندهٔ Access آسیب دیده است: %1</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>پرونده‌ای معمولی نیست</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>پرونده خالی است</translation>
    </message>
    <message>
        <source>the Access file cannot be read: its first page is not that of a Jet 3, Jet 4 or ACE database</source>
        <translation>نمی‌توان پروندهٔ Access را خواند: صفحهٔ نخست آن از آنِ یک پایگاه دادهٔ Jet 3، Jet 4 یا ACE نیست</translation>
    </message>
    <message>
        <source>it is cut short (%1 bytes, not a whole number of pages of %2 bytes)</source>
        <translation>ناقص است (%1 بایت است که مضربی از اندازهٔ صفحه، یعنی %2 بایت، نیست)</translation>
    </message>
    <message>
        <source>it is cut short (it holds only 1 page)</source>
        <translation>ناقص است (تنها یک صفحه دارد)</translation>
    </message>
    <message>
        <source>it is cut short (it holds only %1 pages)</source>
        <translation>ناقص است (تنها %1 صفحه دارد)</translation>
    </message>
    <message>
        <source>record %1 on page %2 of the table &quot;%3&quot; cannot be read</source>
        <translation>نمی‌توان رکورد %1 در صفحهٔ %2 از جدول «%3» را خواند</translation>
    </message>
    <message>
        <source>the table &quot;%1&quot; holds %2 records, but only %3 of them can be read</source>
        <translation>جدول «%1» %2 رکورد دارد، اما تنها %3 رکورد آن را می‌توان خواند</translation>
    </message>
    <message>
        <source>a long value of column &quot;%1&quot; in record %2 on page %3 of the table &quot;%4&quot; is incomplete</source>
        <translation>مقدار بلند ستون «%1» در رکورد %2 در صفحهٔ %3 از جدول «%4» ناقص است</translation>
    </message>
    <message>
        <source>the table &quot;%1&quot; cannot be read</source>
        <translation>نمی‌توان جدول «%1» را خواند</translation>
    </message>
    <message>
        <source>the columns of the table &quot;%1&quot; cannot be read</source>
        <translation>نمی‌توان ستون‌های جدول «%1» را خواند</translation>
    </message>
    <message>
        <source>it is cut short (it refers to a page at byte %1, but ends at byte %2)</source>
        <translation>ناقص است (به صفحه‌ای در بایت %1 ارجاع می‌دهد، اما در بایت %2 به پایان می‌رسد)</translation>
    </message>
    <message>
        <source>its list of tables cannot be read</source>
        <translation>نمی‌توان فهرست جدول‌های آن را خواند</translation>
    </message>
    <message>
        <source>%1; it is an Access 2007 or later (ACE) file, which libmdb reads only in part: save it from Access as an Access 2000 database (.mdb)</source>
        <translation>%1؛ این پرونده از Access 2007 یا نسخه‌های پس از آن (ACE) است که libmdb تنها بخشی از آن را می‌خواند: آن را در Access به شکل پایگاه دادهٔ Access 2000 (.mdb) ذخیره کنید</translation>
    </message>
    <message>
        <source>there is no such file in the folder %1</source>
        <translation>چنین پرونده‌ای در پوشهٔ %1 نیست</translation>
    </message>
    <message>
        <source>it is a folder, not a database file</source>
        <translation>این یک پوشه است، نه پروندهٔ پایگاه داده</translation>
    </message>
    <message>
        <source>the file is not a database</source>
        <translation>این پرونده پایگاه داده نیست</translation>
    </message>
    <message>
        <source>Cannot open the database: the connection names no file</source>
        <translation>نمی‌توان پایگاه داده را باز کرد: در اتصال نام هیچ پرونده‌ای نیامده است</translation>
    </message>
    <message>
        <source>Cannot open the database &quot;%1&quot;: %2</source>
        <translation>نمی‌توان پایگاه دادهٔ «%1» را باز کرد: %2</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>پرونده آسیب دیده است</translation>
    </message>
    <message>
        <source>the file is locked by another program</source>
        <translation>برنامهٔ دیگری پرونده را قفل کرده است</translation>
    </message>
    <message>
        <source>the database &quot;%1&quot; is read-only: it is a Microsoft Access file, which this program only reads. To edit it, make an editable copy with %2 %1 %3, then put the copy in its place under the name %1</source>
        <translation>پایگاه دادهٔ «%1» فقط‌خواندنی است: پرونده‌ای از Microsoft Access است که این برنامه تنها آن را می‌خواند. برای ویرایش آن، با دستور %2 %1 %3 رونوشتی ویرایش‌پذیر بسازید و سپس رونوشت را با نام %1 به جای آن بگذارید</translation>
    </message>
    <message>
        <source>the database &quot;%1&quot; is damaged (%2)</source>
        <translation>پایگاه دادهٔ «%1» آسیب دیده است (%2)</translation>
    </message>
    <message>
        <source>the database &quot;%1&quot; can no longer be read (%2)</source>
        <translation>دیگر نمی‌توان پایگاه دادهٔ «%1» را خواند (%2)</translation>
    </message>
    <message>
        <source>it is not an ordinary file but a named pipe, a device or the like</source>
        <translation>پرونده‌ای معمولی نیست، بلکه لوله‌ای نام‌دار، دستگاه یا چیزی از این دست است</translation>
    </message>
    <message>
        <source>the database file &quot;%1&quot; was deleted from the folder %2 while the program was running</source>
        <translation>پروندهٔ پایگاه دادهٔ «%1» هنگام کار برنامه از پوشهٔ %2 پاک شد</translation>
    </message>
    <message>
        <source>the database file &quot;%1&quot; was replaced by another file while the program was running</source>
        <translation>پروندهٔ پایگاه دادهٔ «%1» هنگام کار برنامه با پرونده‌ای دیگر جایگزین شد</translation>
    </message>
    <message>
        <source>the database file &quot;%1&quot; is read-only</source>
        <translation>پروندهٔ پایگاه دادهٔ «%1» فقط‌خواندنی است</translation>
    </message>
    <message>
        <source>the database file &quot;%1&quot; was read-only when the program opened it; close the program and start it again to save changes</source>
        <translation>پروندهٔ پایگاه دادهٔ «%1» هنگامی که برنامه آن را باز کرد فقط‌خواندنی بود؛ برای ذخیرهٔ تغییرات، برنامه را ببندید و دوباره باز کنید</translation>
    </message>
    <message>
        <source>the folder %1 does not allow the journal of the database &quot;%2&quot; to be written beside it, so nothing can be saved</source>
        <translation>پوشهٔ %1 اجازه نمی‌دهد پروندهٔ روزنامهٔ (journal) پایگاه دادهٔ «%2» کنار آن نوشته شود، پس چیزی ذخیره نمی‌شود</translation>
    </message>
    <message>
        <source>%1: Field &apos;%2&apos; not found</source>
        <translation>%1: فیلد «%2» پیدا نشد</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>فیلد «%1» پیدا نشد</translation>
    </message>
    <message>
        <source>Cannot save the record: this result does not come from a single table</source>
        <translation>نمی‌توان رکورد را ذخیره کرد: این نتیجه از یک جدول به‌تنهایی نمی‌آید</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an empty dataset</source>
        <translation>این کار را نمی‌توان روی مجموعه‌ای بی‌رکورد انجام داد</translation>
    </message>
    <message>
        <source>the table &quot;%1&quot; was changed by another program while it was read; try again</source>
        <translation>برنامهٔ دیگری جدول «%1» را هنگام خوانده شدنش تغییر داد؛ دوباره بکوشید</translation>
    </message>
    <message>
        <source>only statements that read can be run here</source>
        <translation>در این‌جا تنها دستورهایی را می‌توان اجرا کرد که فقط می‌خوانند</translation>
    </message>
    <message>
        <source>the statement is empty</source>
        <translation>دستور خالی است</translation>
    </message>
    <message>
        <source>only one statement can be run at a time</source>
        <translation>هر بار تنها یک دستور را می‌توان اجرا کرد</translation>
    </message>
    <message>
        <source>Cannot save the record: %1</source>
        <translation>نمی‌توان رکورد را ذخیره کرد: %1</translation>
    </message>
    <message>
        <source>Cannot add the record: %1</source>
        <translation>نمی‌توان رکورد را افزود: %1</translation>
    </message>
    <message>
        <source>Cannot delete the record: %1</source>
        <translation>نمی‌توان رکورد را پاک کرد: %1</translation>
    </message>
    <message>
        <source>Cannot save the record: it was changed or deleted by someone else after it was read. Your text is kept; copy it, then reopen the list to see the record as it is now</source>
        <translation>نمی‌توان رکورد را ذخیره کرد: پس از خوانده شدن، کس دیگری آن را تغییر داده یا پاک کرده است. متن شما نگه داشته شده است؛ از آن رونوشت بگیرید، سپس فهرست را دوباره باز کنید تا رکورد را همان‌گونه که اکنون هست ببینید</translation>
    </message>
    <message>
        <source>Cannot delete the record: it was changed or deleted by someone else after it was read</source>
        <translation>نمی‌توان رکورد را پاک کرد: پس از خوانده شدن، کس دیگری آن را تغییر داده یا پاک کرده است</translation>
    </message>
    <message>
        <source>the database &quot;%1&quot; is locked by another program that is writing to it; try again</source>
        <translation>برنامهٔ دیگری در حال نوشتن در پایگاه دادهٔ «%1» است و آن را قفل کرده است؛ دوباره تلاش کنید</translation>
    </message>
    <message>
        <source>reading &quot;%1&quot; in the database &quot;%2&quot; was not begun, because a statement just before it had to be stopped; the database may be built never to end</source>
        <translation>خواندن «%1» در پایگاه دادهٔ «%2» آغاز نشد، زیرا دستوری که درست پیش از آن اجرا شد ناچار متوقف شد؛ شاید این پایگاه داده چنان ساخته شده باشد که هرگز پایان نیابد</translation>
    </message>
    <message>
        <source>writing to &quot;%1&quot; in the database &quot;%2&quot; was not begun, because a statement just before it had to be stopped; the database may be built never to end</source>
        <translation>نوشتن در «%1» در پایگاه دادهٔ «%2» آغاز نشد، زیرا دستوری که درست پیش از آن اجرا شد ناچار متوقف شد؛ شاید این پایگاه داده چنان ساخته شده باشد که هرگز پایان نیابد</translation>
    </message>
    <message>
        <source>reading &quot;%1&quot; in the database &quot;%2&quot; was stopped when it had read %3 MB; the table or view may be built never to end</source>
        <translation>خواندن «%1» در پایگاه دادهٔ «%2» پس از خواندن %3 مگابایت متوقف شد؛ شاید این جدول یا نما چنان ساخته شده باشد که هرگز پایان نیابد</translation>
    </message>
    <message>
        <source>writing to &quot;%1&quot; in the database &quot;%2&quot; did not finish within %3 seconds; a trigger of the table may be built never to end</source>
        <translation>نوشتن در «%1» در پایگاه دادهٔ «%2» در %3 ثانیه به پایان نرسید؛ شاید یکی از تریگرهای این جدول چنان ساخته شده باشد که هرگز پایان نیابد</translation>
    </message>
    <message>
        <source>reading &quot;%1&quot; in the database &quot;%2&quot; did not finish within %3 seconds; the table or view may be built never to end</source>
        <translation>خواندن «%1» در پایگاه دادهٔ «%2» در %3 ثانیه به پایان نرسید؛ شاید این جدول یا نما چنان ساخته شده باشد که هرگز پایان نیابد</translation>
    </message>
    <message>
        <source>the database ignored it without an error: a rule of the table (a trigger or a constraint) leaves such a change out</source>
        <translation>پایگاه داده بی هیچ خطایی آن را نادیده گرفت: قاعده‌ای در جدول (یک تریگر یا یک قید) چنین تغییری را کنار می‌گذارد</translation>
    </message>
    <message>
        <source>the list of pages of the table &quot;%1&quot; cannot be read</source>
        <translation>فهرست صفحه‌های جدول «%1» را نمی‌توان خواند</translation>
    </message>
    <message>
        <source>a reference to a page in it is damaged (it refers to a page at byte %1, beyond the size any Access file can have)</source>
        <translation>ارجاعی به یک صفحه در آن آسیب دیده است (به صفحه‌ای در بایت %1 ارجاع می‌دهد، فراتر از اندازه‌ای که هیچ پروندهٔ Access نمی‌تواند داشته باشد)</translation>
    </message>
    <message>
        <source> (the Access reader said: %1)</source>
        <translation> (خوانندهٔ Access گفت: %1)</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>یک پوشه</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>یک پیوند</translation>
    </message>
    <message>
        <source>something that is not a file</source>
        <translation>چیزی که پرونده نیست</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot;, which the database &quot;%2&quot; needs beside it for its journal, is taken by %3 in the folder %4; nothing can be read or saved until it is removed or renamed</source>
        <translation>نام «%1» را، که پایگاه دادهٔ «%2» برای پروندهٔ روزنامهٔ (journal) خود کنار آن لازم دارد، %3 در پوشهٔ %4 گرفته است؛ تا آن برداشته یا نامش عوض نشود، چیزی خوانده یا ذخیره نمی‌شود</translation>
    </message>
    <message>
        <source>the disk of the folder %1 is full, so the database &quot;%2&quot; cannot grow; make room on it</source>
        <translation>دیسکِ پوشهٔ %1 پر است، پس پایگاه دادهٔ «%2» نمی‌تواند بزرگ‌تر شود؛ روی آن جا باز کنید</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <source>No such file or directory</source>
        <translation>چنین پرونده یا پوشه‌ای نیست</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>اجازهٔ دسترسی نیست</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>این کار اجازه داده نمی‌شود</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>دیسک تنها خواندنی است</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>جایی روی دیسک نمانده است</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>سهمیهٔ دیسک پر شده است</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>در دست برنامهٔ دیگری است</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>پوشه است</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>پوشه نیست</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>خواندن یا نوشتن روی دیسک انجام نشد</translation>
    </message>
    <message>
        <source>database or disk is full</source>
        <translation>پایگاه داده یا دیسک پر است</translation>
    </message>
    <message>
        <source>database is locked</source>
        <translation>پایگاه داده در دست برنامهٔ دیگری قفل است</translation>
    </message>
    <message>
        <source>database table is locked</source>
        <translation>جدولی از پایگاه داده قفل است</translation>
    </message>
    <message>
        <source>file is not a database</source>
        <translation>پرونده پایگاه داده نیست</translation>
    </message>
    <message>
        <source>attempt to write a readonly database</source>
        <translation>پایگاه داده تنها خواندنی است و نمی‌توان در آن نوشت</translation>
    </message>
    <message>
        <source>unable to open database file</source>
        <translation>پروندهٔ پایگاه داده باز نشد</translation>
    </message>
    <message>
        <source>access permission denied</source>
        <translation>اجازهٔ دسترسی نیست</translation>
    </message>
    <message>
        <source>database disk image is malformed</source>
        <translation>پروندهٔ پایگاه داده آسیب دیده است</translation>
    </message>
    <message>
        <source>disk I/O error</source>
        <translation>خواندن یا نوشتن روی دیسک انجام نشد</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>حافظه بس نیست</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>UserFolder</name>
    <message>
        <source>Cannot make the folder %1: %2.</source>
        <translation>نمی‌توان پوشهٔ %1 را ساخت: %2.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>نمی‌توان رونوشتی از %1 در %2 ساخت: %3</translation>
    </message>
    <message>
        <source>Cannot work in the folder %1.</source>
        <translation>نمی‌توان در پوشهٔ %1 کار کرد.</translation>
    </message>
</context>
</TS>
