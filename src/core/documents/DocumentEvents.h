#pragma once

#include <QObject>
#include <QString>

namespace zivo::documents {

// Tells every open list that a document was stored, changed or deleted. The document store
// announces each write once its transaction has committed, never for a write that was rolled back.
class DocumentEvents : public QObject
{
    Q_OBJECT

public:
    static DocumentEvents &instance();

    void announce(const QString &typeKey, const QString &number) { Q_EMIT changed(typeKey, number); }

Q_SIGNALS:
    // A document of the type (its key, "jhd") with that number was written; an empty number: many
    // documents of the type were written at once (DocumentBatch).
    void changed(const QString &typeKey, const QString &number);

private:
    DocumentEvents() = default;
};

} // namespace zivo::documents
