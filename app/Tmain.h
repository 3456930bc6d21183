// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/SlotTable.h"

#include <QWidget>
#include <memory>

class AdvancedSearch;
class Announcer;
class AnswerFind;
class AnswerFont;
class CloseGuard;
struct BuiltWindow;
class AutoSizeLabel;
class ContentData;
class FindDialog;
class TitleFilter;
class ViewSwitcher;
struct EditionProfile;

// The main window: a borderless, fixed-size window with the whole layout of
// one edition. It owns the controls and the data objects and names the
// handlers; the commands themselves live in browse/, search/ and prefs/.
class Tmain : public QWidget
{
    Q_OBJECT
public:
    // Builds the layout, opens the data (each failure reported in the error
    // box, one after another) and applies the start view. Not shown yet.
    explicit Tmain(const EditionProfile &edition, QWidget *parent = nullptr);
    ~Tmain() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    // The close hotspot and a close asked by the desktop both come here.
    void closeEvent(QCloseEvent *event) override;

private:
    void wire(const BuiltWindow &built);
    template <typename T> T *control(const char *name) const;

    void FormCreate();

    void Shape1MouseDown();
    void Shape2MouseDown();
    void Shape3MouseDown();

    // Label1Click, Label3Click, ... Label7Click: a topic link's click, for the
    // slot the window's slot table gives the link.
    void LabelClick(Slot slot);
    void LabelMouseMove(AutoSizeLabel *link);
    void LabelMouseLeave(AutoSizeLabel *link);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void announceRecord();

    void Edit1Change(const QString &text);
    void SpeedButton5Click();

    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();

    void SpeedButton6Click();
    // FindDialog1Find ... FindDialog6Find: find next in the answer of the slot
    // the window's slot table gives the dialog.
    void FindDialogFind(Slot slot, FindDialog *sender);

    void SpeedButton7Click();

    // Where the last find in an answer found its text (1-based, 0: nothing
    // found); one for all six find dialogs.
    int FoundPos = 0;

    ContentData *m_content = nullptr;
    Announcer *m_announcer = nullptr; // says the record count found
    std::unique_ptr<ViewSwitcher> m_views;
    std::unique_ptr<TitleFilter> m_filter;
    std::unique_ptr<AdvancedSearch> m_search;
    std::unique_ptr<AnswerFind> m_find;
    std::unique_ptr<AnswerFont> m_answerFont;
    std::unique_ptr<CloseGuard> m_closing;
};
