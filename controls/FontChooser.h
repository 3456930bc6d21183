// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The font dialog behind Dialogs::chooseFont: name, style and size in points,
// the effects (underline, strike-out, colour) and a Persian sample, right to
// left. A name that is not installed (a Windows font name resolved through
// the substitutions) is offered as it is, so confirming without a change
// keeps it.
class FontChooser : public QDialog
{
    Q_OBJECT
public:
    explicit FontChooser(const Dialogs::FontChoice &initial, QWidget *parent = nullptr);

    // What the controls hold; the colour is the initial one unless the user
    // picked an entry of the colour list.
    Dialogs::FontChoice choice() const;

private:
    void fillFamilies(const QString &initial);
    void fillColours(const QColor &initial);
    void showSample();

    QColor m_initialColour;
    bool m_colourPicked = false;
    QComboBox *m_family;
    QComboBox *m_style;
    QSpinBox *m_size;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QComboBox *m_colour;
    QLabel *m_sample;
};
