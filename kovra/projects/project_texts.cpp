/*
 * Builds the status texts, the choices for status boxes and the one-line site address that project
 * windows share. The status functions walk the same table, so a status added there reaches them
 * together.
 */
#include "kovra/projects/project_texts.h"

#include "kovra/schema/project_tables.h"

namespace kovra {

QString ProjectStatusText(const QString& code) {
    for (const ProjectStatus& status : kProjectStatuses) {
        if (code == status.code)
            return status.text;
    }
    return {};
}

Choices ProjectViewChoices() {
    // "All" takes index 0, which puts each status one place after its position in the table.
    Choices choices{Choice("All")};
    for (const ProjectStatus& status : kProjectStatuses)
        choices.emplace_back(status.text);
    return choices;
}

Choices ProjectStatusChoices() {
    Choices choices;
    for (const ProjectStatus& status : kProjectStatuses)
        choices.emplace_back(status.text, status.code);
    return choices;
}

QString ProjectAddress(const Dataset& project) {
    QString address = project.Get(pmsProjects.Address1);
    const auto add = [&address](const QString& separator, const QString& part) {
        if (part.isEmpty())
            return;
        // The separator is added only between two filled parts: with Address1 empty, a Town and a
        // PostCode give "Town PostCode" without a leading comma.
        address += (address.isEmpty() ? QString() : separator) + part;
    };
    add(", ", project.Get(pmsProjects.Address2));
    add(", ", project.Get(pmsProjects.Town));
    add(" ", project.Get(pmsProjects.PostCode));
    return address;
}

}  // namespace kovra
