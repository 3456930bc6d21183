// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ContentData;
class ViewSwitcher;
class QLineEdit;
class QRadioButton;

// The advanced search over the questions or answers of the search collection.
// A search writes the pending edit of its results before replacing them.
// Errors of the data layer (a refused write included) propagate to the caller.
class AdvancedSearch
{
public:
    AdvancedSearch(ContentData &content, ViewSwitcher &views, QLineEdit *term, QRadioButton *inQuestions);

    void open();   // SpeedButton8Click
    bool search(); // SpeedButton9Click; false when there was no text to search for
    void close();  // SpeedButton10Click

private:
    ContentData &m_content;
    ViewSwitcher &m_views;
    QLineEdit *m_term;           // ebarat
    QRadioButton *m_inQuestions; // RadioButton1
};
