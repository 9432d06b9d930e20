/*
 * Finds an option's place from its store, and reads or writes it there by its key. The registry
 * has one key for them all; the other two stores differ only in the section of the user's ini
 * file. Nothing is held in between, so a read goes to the store each time. SecretOption puts a
 * layer over this that seals the text on its way in and reveals it on its way out.
 */
#include "kovra/common/options.h"

#include <cassert>

#include "kovra/common/office.h"
#include "platform/core/registry.h"
#include "platform/core/secrets.h"

namespace kovra {
namespace {

RegistryKey UserOptionsKey() {
    return RegistryKey(R"(Software\Kovra\UserOptions)");
}

QString SectionOf(OptionStore store, const Company* company) {
    assert(company || store != OptionStore::CompanyIni);
    // The plain Ini store takes no part of the company, which may then be null.
    return store == OptionStore::Ini ? "fOptions" : "fOptions_" + company->IniCompanyName();
}

}  // namespace

template <typename T>
T Option<T>::Read(const Company* company) const {
    const bool inRegistry = store == OptionStore::Registry;
    if constexpr (std::is_same_v<T, QString>) {
        return inRegistry ? UserOptionsKey().ReadString(key, usual)
                          : UserSettings().ReadString(SectionOf(store, company), key, usual);
    } else {
        return inRegistry ? UserOptionsKey().ReadInteger(key, usual)
                          : UserSettings().ReadInteger(SectionOf(store, company), key, usual);
    }
}

template <typename T>
void Option<T>::Write(const Company* company, const T& value) const {
    QString text;
    if constexpr (std::is_same_v<T, QString>)
        text = value;
    else
        text = QString::number(value);

    // Numbers go out as text too: true is stored as "1" and comes back through ReadInteger.
    if (store == OptionStore::Registry)
        UserOptionsKey().WriteString(key, text);
    else
        UserSettings().WriteString(SectionOf(store, company), key, text);
}

// The templates are defined here and not in the header, so an option of any other type would fail
// to link.
template struct Option<bool>;
template struct Option<int>;
template struct Option<QString>;

QString SecretOption::Get(const Company& company) const {
    const QString stored = sealed.Get(company);
    return stored.isEmpty() ? stored : SecretBox::ForUser().Reveal(stored).value_or(stored);
}

void SecretOption::Set(const Company& company, const QString& secret) const {
    // An empty secret is stored as empty, so that Get can tell "none" without opening the box.
    sealed.Set(company, secret.isEmpty() ? secret : SecretBox::ForUser().Protect(secret));
}

}  // namespace kovra
