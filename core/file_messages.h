#pragma once

#include <QString>

#include <stdexcept>

// A file that could not be written, or one written with a file left behind
// that the user is to learn of (saved()). The message, what() in UTF-8, is
// complete but for the final period, which the error box adds.
class SourceFileError : public std::runtime_error {
public:
    enum Outcome { NotSaved, Saved };

    explicit SourceFileError(const QString& message, Outcome outcome = NotSaved)
        : std::runtime_error(message.toStdString()), saved_(outcome == Saved)
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
    // The new file is in place: only the removal of the old one failed.
    bool saved() const { return saved_; }

private:
    bool saved_;
};

// How a file's error message shows its path: absolute, cleaned, in the
// system's separators.
QString fileErrorPath(const QString& path);
// The system's reason as the end of one of the messages' sentences: without
// its trailing blanks and periods.
QString fileErrorReason(QString reason);
// "Cannot create file "PATH". REASON", with the path and the reason as
// above.
QString cannotCreateFileMessage(const QString& path, const QString& reason);

// A path as the window's lines and the compiler's messages show it: cleaned,
// in the system's separators, relative where it is given relative.
QString shown(const QString& path);
