/*
 * Fills in default folders, keeps the print preview choices in the user's settings and makes
 * random text. The two preview functions share one section and six keys, so a key changed in one
 * must be changed in the other. A key that the file lacks is read as the same default that
 * PrintPreviewOptions has.
 */
#include "kovra/common/user_options.h"

#include <QDir>
#include <QRandomGenerator>

#include "kovra/common/office.h"
#include "kovra/common/options.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kPreviewSection[] = "Print Preview Dialog";

}  // namespace

void SetDefaultSaveFolder(const Company& company) {
    const QString folder = JoinPath(company.Folder(), "OutputFiles");
    for (const Option<QString>& option : {Options::PdfFolder, Options::AttachmentFolder}) {
        if (!option.Get().isEmpty())
            continue;
        // mkdir makes a single level, so the company's folder must exist already. If both options
        // are empty, the second pass finds the folder there and changes nothing.
        QDir().mkdir(folder);  // if it cannot be made, saving into it will say so
        option.Set(folder);
    }
}

PrintPreviewOptions RestorePrintPreviewOptions() {
    const IniFile& file = UserSettings();
    const auto margin = [&](const char* key) { return file.ReadFloat(kPreviewSection, key, 1); };
    // QMarginsF takes left, top, right and bottom in this order, which is not the order in which
    // they are saved.
    return {file.ReadInteger(kPreviewSection, "PPD_Position", 1),
            file.ReadInteger(kPreviewSection, "PPD_Size", 0),
            {margin("PPD_MarginLeft"), margin("PPD_MarginTop"), margin("PPD_MarginRight"), margin("PPD_MarginBottom")}};
}

void SavePrintPreviewOptions(const PrintPreviewOptions& options) {
    IniFile& file = UserSettings();
    file.WriteInteger(kPreviewSection, "PPD_Position", options.position);
    file.WriteInteger(kPreviewSection, "PPD_Size", options.size);
    file.WriteFloat(kPreviewSection, "PPD_MarginTop", options.margins.top());
    file.WriteFloat(kPreviewSection, "PPD_MarginBottom", options.margins.bottom());
    file.WriteFloat(kPreviewSection, "PPD_MarginLeft", options.margins.left());
    file.WriteFloat(kPreviewSection, "PPD_MarginRight", options.margins.right());
}

QString GenerateRandomString(int length, const QString& characters) {
    QString text;
    // The draw runs from 0 to the size less 1, so it is a valid index as long as `characters` is
    // not empty. Characters may repeat, and a length of 0 or less gives an empty text.
    while (text.size() < length)
        text += characters[QRandomGenerator::system()->bounded(characters.size())];
    return text;
}

}  // namespace kovra
