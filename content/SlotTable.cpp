// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/SlotTable.h"

const std::array<SlotInfo, SlotCount> &slotTable()
{
    // The entries are listed in Slot's declaration order, so slotIndex() of a slot is its row
    // here. The array is built on the first call and shared after that.
    static const std::array<SlotInfo, SlotCount> table{{
        {Slot::Kolliyat, "kolliyat", "kolliyat", "Qkolliyat", "ADOTable1", "DataSource1", "Qkolliyat", "Dqkolliyat"},
        {Slot::Moghadamat, "moghadamat", "ejaz", "Qejaz", "ADOTable2", "DataSource2", "Qmoghadamat", "Dmoghadamat"},
        {Slot::Vajeb, "vajeb", "elm", "Qelm", "ADOTable3", "DataSource3", "Qvajeb", "Dvajeb"},
        {Slot::Mostahab, "mostahab", "payambaran", "Qpayambaran", "ADOTable4", "DataSource4", "Qmostahab", "Dmostahab"},
        {Slot::Namaz, "namaz", "vahy", "Qvahy", "ADOTable5", "DataSource5", "Qnamaz", "Dnamaz"},
        {Slot::Motefar, "motefar", "mohamad", "Qmohamad", "ADOTable6", "DataSource6", "Qmotefar", "Dmotefar"},
        {Slot::Pnamaz, "pnamaz", "pnabovat", "Qpnabovat", "ADOTable7", "DataSource7", "qpnamaz", "Dqpnamaz"},
    }};
    return table;
}

const SlotInfo &slotInfo(Slot slot)
{
    // Expects one of the seven declared Slot values, since the index is not checked.
    return slotTable()[slotIndex(slot)];
}
