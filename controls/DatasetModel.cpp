// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DatasetModel.h"

#include "content/DataSource.h"

namespace {

// The vertical header's indicators: an arrow for a record being browsed, pointing by m_direction,
// and other marks for the editing and inserting states.
const QString browseLeft = QStringLiteral("\u25C0");  // ◀
const QString browseRight = QStringLiteral("\u25B6"); // ▶
const QString editing = QStringLiteral("I");          // the caret of a text being changed
const QString inserting = QStringLiteral("*");

// What a screen reader says for the marks instead of the symbols' names.
const QString spokenCurrent = QStringLiteral("رکورد جاری");
const QString spokenEditing = QStringLiteral("رکورد در حال ویرایش");
const QString spokenNew = QStringLiteral("رکورد تازه");

} // namespace

DatasetModel::DatasetModel(DataSource *source, const QString &field, const QString &title, QObject *parent)
    : QAbstractTableModel(parent),
      m_source(source),
      m_field(field),
      m_title(title)
{
    // Current-record and state changes both only redraw the indicator; resetAll then takes the
    // dataset's counts as they stand when the model is made.
    connect(source, &DataSource::reset, this, &DatasetModel::resetAll);
    connect(source, &DataSource::rowInserted, this, &DatasetModel::rowInserted);
    connect(source, &DataSource::rowRemoved, this, &DatasetModel::rowRemoved);
    connect(source, &DataSource::rowChanged, this, &DatasetModel::rowChanged);
    connect(source, &DataSource::currentChanged, this, &DatasetModel::markCurrent);
    connect(source, &DataSource::stateChanged, this, &DatasetModel::markCurrent);
    resetAll();
}

Dataset *DatasetModel::dataset() const
{
    return m_source->dataset();
}

QStringList DatasetModel::marks()
{
    return {browseLeft, browseRight, inserting, editing};
}

void DatasetModel::setLayoutDirection(Qt::LayoutDirection direction)
{
    m_direction = direction;
    // Only the marked row's indicator depends on the direction, so only its header is refreshed;
    // with no marked row nothing is sent.
    if (m_marked >= 0)
        emit headerDataChanged(Qt::Vertical, m_marked, m_marked);
}

// The dataset has already changed when it tells us; the counts the views
// were given are kept here so that every notice matches what they knew.
void DatasetModel::resetAll()
{
    beginResetModel();
    const Dataset *records = dataset();
    m_rows = records ? records->rowCount() : 0;
    // A field the dataset lacks gives -1, so hasField() is false and no cell can be edited.
    m_column = records ? records->fieldIndex(m_field) : -1;
    m_marked = records ? records->currentRow() : -1;
    endResetModel();
}

void DatasetModel::rowInserted(int row)
{
    beginInsertRows({}, row, row);
    ++m_rows;
    // The mark moves down with the rows below the insertion: marked 5 and a row inserted at 3 or 5
    // gives 6; inserted at 6 or later it stays 5.
    if (m_marked >= row)
        ++m_marked;
    endInsertRows();
}

void DatasetModel::rowRemoved(int row)
{
    beginRemoveRows({}, row, row);
    --m_rows;
    // A removed marked row leaves no mark until markCurrent runs again.
    if (m_marked == row)
        m_marked = -1;
    else if (m_marked > row)
        --m_marked;
    endRemoveRows();
}

void DatasetModel::rowChanged(int row)
{
    // Rows beyond what the views were told are ignored. The header is refreshed too, as the row
    // may be the marked one, whose mark follows the state.
    if (row < 0 || row >= m_rows)
        return;
    emit dataChanged(index(row, 0), index(row, 0));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DatasetModel::markCurrent()
{
    const int previous = m_marked;
    m_marked = dataset() ? dataset()->currentRow() : -1;
    // The previous row is redrawn even when the current row stays: a state change alone (browse to
    // edit) changes its mark, and the second notice is then skipped.
    if (previous >= 0 && previous < m_rows)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (m_marked >= 0 && m_marked < m_rows && m_marked != previous)
        emit headerDataChanged(Qt::Vertical, m_marked, m_marked);
}

QString DatasetModel::mark() const
{
    switch (dataset()->state()) {
    case Dataset::State::Edit:
        return editing;
    case Dataset::State::Insert:
        return inserting;
    default:
        // In a right-to-left grid the cells lie left of the header, so the arrow points left.
        return m_direction == Qt::RightToLeft ? browseLeft : browseRight;
    }
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles carry the field's text, so an editor starts from the text the
    // cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return dataset()->text(index.row(), m_column);
}

QString DatasetModel::spokenMark() const
{
    switch (dataset()->state()) {
    case Dataset::State::Edit:
        return spokenEditing;
    case Dataset::State::Insert:
        return spokenNew;
    default:
        return spokenCurrent;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(m_title) : QVariant();
    // The mark shows only where the kept row and the dataset's current row agree, so a row
    // m_marked still names after the current record moved, before markCurrent has run, shows none.
    if (section != m_marked || section != dataset()->currentRow())
        return QString();
    // Screen readers ask through AccessibleTextRole and get words; the screen gets the symbol.
    return role == Qt::AccessibleTextRole ? spokenMark() : mark();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (hasField() && index.row() == dataset()->currentRow())
        flags |= Qt::ItemIsEditable;
    return flags;
}
