#pragma once
// A failure that carries one of the system's numeric error codes, as its message boxes
// show them, and the text that goes with the code (empty where the caller words the
// message from the code alone). Readers and checks throw or return it; the caller shows it.
#include <QString>
#include <utility>

struct CodedError {
    CodedError(int code, QString text = {}) : code(code), text(std::move(text)) {}

    int code;
    QString text;
};
