#pragma once

#include <QString>

namespace zivo {

// Who is working, on which computer, since which date, for which company, with which display
// formats. Written once by a successful login and read by every window.
struct LoginContext {
    QString userCode;
    QString userName;
    QString loginDate; // "yyyy-mm-dd": supplies year and month of new document numbers
    QString companyName;
    QString workstationAddress;
    QString workstationName;
    QString priceFormat, amountFormat, quantityFormat;

    static const LoginContext &current();
    static void set(const LoginContext &context);

    // "name(code)", as the main window's status bar shows the user.
    QString userLine() const { return userName + QStringLiteral("(") + userCode + QStringLiteral(")"); }
};

// The computer's first IPv4 address (dotted) and its name (at most 15 characters); empty when unknown.
QString workstationAddress();
QString workstationName();

} // namespace zivo
