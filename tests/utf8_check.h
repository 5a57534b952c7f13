#pragma once

#include <QByteArrayView>

// True when the bytes are well-formed UTF-8: every sequence complete, none
// overlong, no encoded surrogate, nothing above U+10FFFF. Written apart from
// Qt's codecs so that it can check their output.
bool isWellFormedUtf8(QByteArrayView bytes);
