#pragma once

// JSON as the accounting service is sent it and answers. The service is given its members in a fixed order, which
// QJsonObject does not keep, so objects are written here.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace kovra {

// A JSON object whose members stay in the order they were added.
class JsonWriter {
public:
    JsonWriter& Add(const QString& name, const QString& text);
    JsonWriter& Add(const QString& name, const JsonWriter& object);
    JsonWriter& Add(const QString& name, const std::vector<JsonWriter>& objects);

    QByteArray Text() const { return "{" + members_ + "}"; }

private:
    void Name(const QString& name);

    QByteArray members_;
};

// The text as a JSON string, quoted and escaped.
QByteArray JsonString(const QString& text);
// Any value as JSON writes it.
QByteArray JsonText(const QJsonValue& value);

// The string `element` of the first object of array `row`, itself in the first object of array `root` when `root` is
// not empty. Empty when anything on the way is missing or the text is no JSON object.
QString ReturnedValue(const QString& root, const QString& row, const QString& element, const QByteArray& json);

// Why the service refused a request, in its own words where its answer gives them.
QString RefusalReason(int status, const QByteArray& json);

}  // namespace kovra
