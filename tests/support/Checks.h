// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// What the tests compare: a file's bytes before and after, and the message
// of the data layer's error an action raised.

// SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileHash(const QString &path);

// The message of the DataError `action` throws; empty when it throws none.
QString errorOf(const std::function<void()> &action);
