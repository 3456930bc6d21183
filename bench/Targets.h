// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

// A measured figure, named as the RESULT lines name it: "filter_letter_100000".
struct Figure {
    QString name;
    double value;
    QString unit;
};

// Prints every figure beside the target set for it, with "pass" or "miss";
// floors and figures without a target are printed plain.
void printTargets(const std::vector<Figure> &figures);
