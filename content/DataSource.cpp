// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/DataSource.h"

// The six dataset signals are forwarded by direct signal-to-signal connections. With a null
// dataset the source never emits, and text is empty.
DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent),
                                                            m_dataset(dataset)
{
    if (!dataset)
        return;
    connect(dataset, &Dataset::reset, this, &DataSource::reset);
    connect(dataset, &Dataset::currentChanged, this, &DataSource::currentChanged);
    connect(dataset, &Dataset::rowChanged, this, &DataSource::rowChanged);
    connect(dataset, &Dataset::rowInserted, this, &DataSource::rowInserted);
    connect(dataset, &Dataset::rowRemoved, this, &DataSource::rowRemoved);
    connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChanged);
}

void DataSource::bind(const QString &controlName, const QString &field)
{
    if (m_dataset)
        m_dataset->addFieldUser(controlName, field);
}

// The first list bound sets the title field; a later list showing another field leaves it
// unchanged. The field only takes effect if it is set before the dataset opens.
void DataSource::bindList(const QString &controlName, const QString &field)
{
    bind(controlName, field);
    if (m_dataset && m_dataset->titleField().isEmpty())
        m_dataset->setTitleField(field);
}

QString DataSource::text(const QString &field) const
{
    // An unknown field gives index -1, which the dataset turns into an empty cell.
    return isActive() ? m_dataset->fieldText(field) : QString();
}

void DataSource::setText(const QString &field, const QString &text)
{
    if (m_dataset)
        m_dataset->setFieldText(field, text);
}
