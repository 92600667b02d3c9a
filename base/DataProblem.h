#pragma once
// One problem found in a data file or in a table about to be stored: what is wrong and
// where. Readers and checkers return these; showing or printing them is the caller's.
#include <QString>
#include <QtGlobal>

struct DataProblem {
    QString what;       // a sentence for people, in Japanese
    int record = 0;     // 1-based stop or entry; 0 for the file as a whole or its count
    qint64 offset = -1; // byte offset in the file; -1 when not about bytes
    int column = 0;     // fare column 1..150; 0 otherwise
    int line = 0;       // 1-based line of a text file; 0 for a binary file or a table
    int field = 0;      // 1-based field of that line; 0 when not about one field
};
