#pragma once

#include <QString>

namespace zivo {

// The three values a window remembers between uses, kept in BaoBiaoConfig.Ini of the home under the
// window's function code (or the name of a stock window), keys ComName, ComName2 and ComName3.
// Document windows remember the currency, tax type and handling employee identities of their last
// save; report windows their last filter choices. A missing file or key reads as empty; the first
// write creates it.
struct RememberedValues {
    QString comName, comName2, comName3;

    static RememberedValues read(const QString &functionCode);
    static void write(const QString &comName, const QString &comName2, const QString &comName3,
                      const QString &functionCode);

    // A value of ServerConfig.ini (section ConfigLogin key LoginName, section FindPublic key EditName);
    // empty when missing.
    static QString serverValue(const QString &section, const QString &key);
    static void setServerValue(const QString &value, const QString &section, const QString &key);

    bool operator==(const RememberedValues &) const = default;
};

} // namespace zivo
