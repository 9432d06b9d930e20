/*
 * Turns a design into compact JSON and back by walking pages, bands and items. Plain settings go
 * through the property tables, while kinds and nested lists are written and read by hand around
 * them. Each writer has a matching reader, so a key added to one belongs in the other as well.
 */
#include "platform/report/design/stored_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/errors.h"
#include "platform/report/design/properties.h"

namespace platform::report {
namespace {

const QString kSignature = "Kovra report design";
constexpr int kVersion = 1;

// Compares each property with that of a default-constructed owner and stores it only if it
// differs. Changing a default in the code therefore also changes what already stored designs mean,
// as they hold nothing for that property.
template <typename Owner>
QJsonObject WriteProperties(const Owner& owner, const std::vector<Property<Owner>>& properties) {
    static const Owner defaults;
    QJsonObject object;
    for (const Property<Owner>& property : properties) {
        if (const QJsonValue value = property.get(owner); value != property.get(defaults))
            object[property.key] = value;
    }
    return object;
}

// Starts from the same defaults that WriteProperties leaves out, so an absent key keeps its
// default. Keys that are not in the table are ignored.
template <typename Owner>
Owner ReadProperties(const QJsonObject& object, const std::vector<Property<Owner>>& properties) {
    Owner owner;
    for (const Property<Owner>& property : properties) {
        if (object.contains(property.key))
            property.set(owner, object[property.key]);
    }
    return owner;
}

template <typename Kind>
Kind ReadKind(const QJsonObject& object, const QStringList& names) {
    const QString name = object["kind"].toString();
    if (!names.contains(name))
        throw UserError(QString("The report design holds an object of the unknown kind \"%1\".").arg(name));
    // The position in the list is the value of the enumeration, so both must keep the same order.
    return static_cast<Kind>(names.indexOf(name));
}

template <typename Element>
QJsonArray WriteAll(const std::vector<Element>& elements, QJsonObject (*write)(const Element&)) {
    QJsonArray array;
    for (const Element& element : elements)
        array.append(write(element));
    return array;
}

// A missing or non-array value gives an empty list. An element that is not an object is read as an
// empty one, which for bands and items ends in ReadKind throwing.
template <typename Element>
std::vector<Element> ReadAll(const QJsonValue& array, Element (*read)(const QJsonObject&)) {
    std::vector<Element> elements;
    for (const QJsonValue element : array.toArray())
        elements.push_back(read(element.toObject()));
    return elements;
}

QJsonObject WriteItem(const Item& item) {
    QJsonObject object = WriteProperties(item, ItemProperties());
    object["kind"] = ItemKindNames()[static_cast<int>(item.kind)];
    return object;
}

Item ReadItem(const QJsonObject& object) {
    Item item = ReadProperties(object, ItemProperties());
    item.kind = ReadKind<ItemKind>(object, ItemKindNames());
    return item;
}

QJsonObject WriteBand(const Band& band) {
    QJsonObject object = WriteProperties(band, BandProperties());
    object["kind"] = BandKindNames()[static_cast<int>(band.kind)];
    object["items"] = WriteAll(band.items, WriteItem);
    return object;
}

Band ReadBand(const QJsonObject& object) {
    Band band = ReadProperties(object, BandProperties());
    band.kind = ReadKind<BandKind>(object, BandKindNames());
    band.items = ReadAll(object["items"], ReadItem);
    return band;
}

QJsonObject WritePage(const Page& page) {
    QJsonObject object = WriteProperties(page, PageProperties());
    object["bands"] = WriteAll(page.bands, WriteBand);
    return object;
}

Page ReadPage(const QJsonObject& object) {
    Page page = ReadProperties(object, PageProperties());
    page.bands = ReadAll(object["bands"], ReadBand);
    return page;
}

}  // namespace

QByteArray ToJson(const Design& design) {
    return QJsonDocument({{"signature", kSignature},
                          {"version", kVersion},
                          {"startScript", design.startScript},
                          {"pages", WriteAll(design.pages, WritePage)}})
        .toJson(QJsonDocument::Compact);
}

Design FromJson(const QByteArray& json) {
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // Text that does not parse gives an empty object and fails here too. A design without pages is
    // refused.
    if (object["signature"] != kSignature || object["pages"].toArray().isEmpty())
        throw UserError("This is not a report design.");
    // A missing version reads as 0 and passes; with kVersion at 1, a stored 2 is refused.
    if (object["version"].toInt() > kVersion)
        throw UserError("The report design was saved by a newer version of the program.");
    return {.startScript = object["startScript"].toString(), .pages = ReadAll(object["pages"], ReadPage)};
}

}  // namespace platform::report
