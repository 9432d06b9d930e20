#pragma once

#include <QJsonValue>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/report/design/design.h"

namespace platform::report {

enum class PropertyType { Flag, Number, Count, Line, Memo, Choice, Colour, Font, Format, Dataset, Picture };

// One setting of an item, band or page, declared once for the stored form and for the designer.
template <typename Owner>
struct Property {
    QString key;  // in the stored form, so it never changes
    QString label;
    PropertyType type = PropertyType::Line;
    std::function<QJsonValue(const Owner&)> get;
    std::function<void(Owner&, const QJsonValue&)> set;  // throws UserError for a value of the wrong kind
    std::function<bool(const Owner&)> appliesTo;         // unset: always
    QStringList choices;
    double minimum = 0;
    double maximum = 0;
};

const std::vector<Property<Item>>& ItemProperties();
const std::vector<Property<Band>>& BandProperties();
const std::vector<Property<Page>>& PageProperties();

// The names of the kinds, in the order of their enumerations, as stored and as shown.
const QStringList& ItemKindNames();
const QStringList& BandKindNames();

}  // namespace platform::report
