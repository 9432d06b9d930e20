/*
 * Finds a dataset's database by session and name and shares one connection among its users.
 * UseDatabase opens the database for the first user and hands the same shared pointer to later
 * ones; when the last copy goes, its deleter closes the database. The names can change only while
 * no such use is left.
 */
#include "engine/components/data/database_dataset.h"

#include "engine/base/paths.h"
#include "engine/components/engine.h"

namespace dovudu {

void TDOVUDUDBDataSet::SetDatabaseName(const QString& name) {
    // Slashes are made uniform before the comparison, so another spelling of the same folder does
    // not count as a change.
    ChangeName(databaseName_, QString(name).replace('\\', '/'));
}

void TDOVUDUDBDataSet::SetSessionName(const QString& name) {
    ChangeName(sessionName_, name);
}

void TDOVUDUDBDataSet::SetDatabase(const TDOVUDUDatabase& database) {
    SetSessionName(database.SessionName());
    SetDatabaseName(database.DatabaseName());
}

void TDOVUDUDBDataSet::ChangeName(QString& name, const QString& wanted) {
    if (name == wanted)
        return;
    CheckInactive();
    Disconnect();
    // Disconnect has had its chance to release the database; if database_ is still set, a use
    // lives on elsewhere and the name must stay.
    if (database_)
        throw platform::DatasetError("Cannot perform this operation on an open database");
    name = wanted;
}

// An unknown session name falls back to the default session here, while UseDatabase asks the
// engine for the session by name.
TDOVUDUSession& TDOVUDUDBDataSet::DBSession() const {
    if (database_)
        return database_->Session();
    TDOVUDUSession* session = Engine().FindSession(sessionName_);
    return session ? *session : DefaultDOVUDUSession();
}

std::string TDOVUDUDBDataSet::LocationOf(const QString& databaseName) const {
    const TDOVUDUDatabase* database = DBSession().FindDatabase(databaseName);
    // For these the name is itself the location, as with a folder that no database of the session
    // stands for.
    if (!database || database->Temporary() || MemoryDirectory(databaseName.toStdString()))
        return databaseName.toStdString();
    return (DBSession().SessionType() == stRemote ? database->RemoteDatabase() : database->Directory()).toStdString();
}

TDOVUDUDBDataSet::DatabaseUse TDOVUDUDBDataSet::UseDatabase() {
    // use_ is weak, so remembering the use does not keep the database open.
    if (DatabaseUse use = use_.lock())
        return use;
    database_ = &Engine().SessionByName(sessionName_).OpenDatabase(databaseName_);
    database_->dataSets_.push_back(this);
    // The dataset leaves the database's list before CloseDatabase runs. The deleter holds a bare
    // pointer to the dataset, so no use may outlive it.
    const DatabaseUse use(database_, [this](TDOVUDUDatabase* database) {
        database_ = nullptr;
        std::erase(database->dataSets_, this);
        database->Session().CloseDatabase(*database);
    });
    use_ = use;
    return use;
}

}  // namespace dovudu
