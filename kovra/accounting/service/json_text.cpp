/*
 * Writes JSON as text, member by member, and reads single values and error messages out of the
 * service's answers. JsonWriter collects its members in the order they are added, and nested
 * objects go in as their finished text. The reading functions never fail on a body that is not
 * JSON; they return an empty text or fall back to the status.
 */
#include "kovra/accounting/service/json_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace kovra {

// QJsonDocument holds only an array or an object at its top, so the value is wrapped in an array
// and the brackets are cut off: ["a"] becomes "a" with its quotes.
QByteArray JsonText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray JsonString(const QString& text) {
    return JsonText(text);
}

// Ends with the colon, so each Add must append a value directly after calling it.
void JsonWriter::Name(const QString& name) {
    if (!members_.isEmpty())
        members_ += ',';
    members_ += JsonString(name) + ':';
}

JsonWriter& JsonWriter::Add(const QString& name, const QString& text) {
    Name(name);
    members_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Add(const QString& name, const JsonWriter& object) {
    Name(name);
    members_ += object.Text();
    return *this;
}

// An empty vector gives [], so the member is present even without objects.
JsonWriter& JsonWriter::Add(const QString& name, const std::vector<JsonWriter>& objects) {
    Name(name);
    members_ += '[';
    for (std::size_t i = 0; i < objects.size(); ++i)
        members_ += (i ? "," : "") + objects[i].Text();
    members_ += ']';
    return *this;
}

// Reads from the first element only. With an empty root, row "Invoices" and element "InvoiceID",
// the text {"Invoices":[{"InvoiceID":"x"}]} gives x. A missing step, or a value that is not a
// string, gives an empty text.
QString ReturnedValue(const QString& root, const QString& row, const QString& element, const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return {};
    QJsonObject holder = document.object();
    if (!root.isEmpty()) {
        const QJsonArray outer = holder.value(root).toArray();
        if (outer.isEmpty())
            return {};
        holder = outer.first().toObject();
    }
    const QJsonArray rows = holder.value(row).toArray();
    if (rows.isEmpty())
        return {};
    return rows.first().toObject().value(element).toString();
}

namespace {

// Every "Message" member of the answer, depth first, once each.
void CollectMessages(const QJsonValue& value, QStringList& messages) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectMessages(item, messages);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member.key() == "Message" && member.value().isString()) {
                if (!messages.contains(member.value().toString()))
                    messages << member.value().toString();
            } else {
                // A "Message" that is itself an object or array also lands here and is searched
                // for messages within.
                CollectMessages(member.value(), messages);
            }
        }
    }
}

}  // namespace

// Goes from the most specific text to the least: all messages, then "Detail", then "error", then
// the bare status. A 503 with an HTML page parses to no document and gives "status 503".
QString RefusalReason(int status, const QByteArray& json) {
    QStringList messages;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    CollectMessages(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), messages);
    if (!messages.isEmpty())
        return messages.join(" ");
    if (document.isObject() && document.object().contains("Detail"))
        return document.object().value("Detail").toString();
    if (document.isObject() && document.object().contains("error"))
        return document.object().value("error").toString();
    return status == 0 ? QString("no answer") : QString("status %1").arg(status);
}

}  // namespace kovra
