// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/SlotTable.h"

#include <QRect>
#include <QString>
#include <vector>

// A font as the layout gives it: a family name, a character height in pixels
// (the layout writes it negative) and a colour; 0 colour means the window-text colour.
struct FontStyle {
    const char *family;
    int pixelHeight;
    unsigned rgb = 0;
    bool windowText = false;
};

struct TopicLink {
    Slot slot;
    QString caption; // shown exactly as stored, doubled blanks included
    QRect rect;      // caption box drawn in the link font
};

// What the picture tool writes on the edition's background.
struct EditionPictures {
    QString title;
    QString questionCaption;
    QString answerCaption;
    QString illustration; // one of the tool's drawings by name, or empty
};

// The constant data by which the programs differ, read from the edition's
// editions/<name>/edition.json (built in as :/editions/<name>/edition.json).
// The values here are those of every edition that does not set its own.
struct EditionProfile {
    int order = 0; // place in delivery order
    QString name;  // the program
    QString databaseFile;
    QString connectionString;
    std::vector<TopicLink> links; // top to bottom; always the first two to six positions
    int linkFontHeight = 13;
    int titleTop = 113, titleHeight = 28;    // title texts: left 288, width 217 in every edition
    int shape1Left = 208, shape1Width = 173; // web-site hotspot at the bottom: top 656, height 25
    int gridTop = 456, gridHeight = 211;     // title grids of the six topic slots
    FontStyle gridFont{"Tahoma", 13, 0, true};
    bool questionScrollBar = false;
    int headerHeight = 41;      // Image4
    QString backgroundResource; // Qt resource path of the edition's own picture
    EditionPictures pictures;

    const TopicLink *link(Slot slot) const;
    // The same edition reading the database file at `path` (absolute, or
    // relative to the working directory at the call) instead of its own file
    // in the working directory.
    EditionProfile withDatabaseAt(const QString &path) const;
};

// Every edition built in, in delivery order (moshaver, kalam, ahkam, quran, revayat).
// Throws std::runtime_error, naming the file, when an edition's data cannot be read.
const std::vector<EditionProfile> &allEditions();
const EditionProfile &edition(const QString &name); // throws std::out_of_range
// Reads one edition's data file; throws std::runtime_error naming the file and the fault.
EditionProfile readEdition(const QString &path);
