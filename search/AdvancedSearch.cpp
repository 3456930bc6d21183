// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/AdvancedSearch.h"
#include "browse/ViewSwitcher.h"
#include "content/ContentData.h"
#include "content/Statements.h"

#include <QLineEdit>
#include <QRadioButton>

AdvancedSearch::AdvancedSearch(ContentData &content, ViewSwitcher &views, QLineEdit *term,
                               QRadioButton *inQuestions)
    : m_content(content),
      m_views(views),
      m_term(term),
      m_inQuestions(inQuestions)
{
}

void AdvancedSearch::open()
{
    m_views.openSearchView();
}

bool AdvancedSearch::search()
{
    // An unchecked questions button means the answers are searched; no other field can be chosen
    // here.
    const SearchField field = m_inQuestions->isChecked() ? SearchField::Question : SearchField::Answer;
    const QString text = m_term->text();
    // Empty text leaves the results query and the view untouched.
    if (text.isEmpty())
        return false;
    // Results always go through the Pnamaz slot's query, whichever view is showing.
    Query *results = m_content.query(Slot::Pnamaz);
    results->checkBrowseMode(); // typed text is written first, as a move writes it
    results->replaceStatement(searchStatement(field, text));
    // Reached only when the replacement did not throw, so a failed search skips the view update
    // and the true return.
    m_views.afterSearch();
    return true;
}

void AdvancedSearch::close()
{
    m_views.closeSearchView();
}
