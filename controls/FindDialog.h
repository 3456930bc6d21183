// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A modeless find dialog: a find box, match case, whole word, direction, a
// find-next button (the default button, so Return in the box presses it) and
// a close button. It only gathers what the user asks for; whoever listens to
// findRequested does the searching. Closing hides it, so the text stays for
// the next opening.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    enum Option {
        FindNext = 0x1,
        Down = 0x2,
        MatchCase = 0x4,
        WholeWord = 0x8,
    };
    Q_DECLARE_FLAGS(Options, Option)

    static constexpr int maxFindLength = 255;

    explicit FindDialog(QWidget *parent);

    // Shows the dialog, or brings it to the front when it is already open.
    void execute();

    QString findText() const;
    // Set afresh from the dialog's controls at every find-next press, with FindNext.
    Options options() const { return m_options; }
    void removeOption(Option option) { m_options.setFlag(option, false); }

signals:
    void findRequested(FindDialog *dialog);

private:
    void findNextPressed();

    QLineEdit *m_findBox;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QRadioButton *m_down;
    QPushButton *m_findNext;
    Options m_options = Down;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FindDialog::Options)
