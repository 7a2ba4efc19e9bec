#pragma once

#include <QString>

namespace zivo {

// Every working window's caption ends with its function code: title + "(ID." + code + ")".
// (OperationLog::windowName takes the code off again.)
QString functionCaption(const QString &title, const QString &code);
QString functionCaption(const QString &title, int code);

} // namespace zivo
