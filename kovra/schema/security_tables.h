#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// The access rights that can be granted.
struct AccessTable : TableSchema {
    constexpr AccessTable() : TableSchema({.name = "Access", .encrypted = true, .lastAutoInc = 225}) {}

    AutoInc Access_ID{this, "Access_ID"};
    Text Access_Name{this, "Access_Name", 120};

    Index primary{this, "", {Access_ID}, kFull};
    Index iAccessName{this, "iAccessName", {Access_Name}, kFull | kAnyCase};
};
inline constexpr AccessTable Access;

// Groups of rights.
struct GroupsTable : TableSchema {
    constexpr GroupsTable() : TableSchema({.name = "Groups", .encrypted = true, .lastAutoInc = 10}) {}

    AutoInc Group_ID{this, "Group_ID"};
    Text Group_Name{this, "Group_Name", 50};

    Index primary{this, "", {Group_ID}, kFull};
};
inline constexpr GroupsTable Groups;

// The rights of each group.
struct GrpCollTable : TableSchema {
    constexpr GrpCollTable() : TableSchema({.name = "GrpColl", .encrypted = true, .lastAutoInc = 647}) {}

    Integer Group_ID{this, "Group_ID"};
    Integer Access_ID{this, "Access_ID"};

    Index primary{this, "", {Group_ID, Access_ID}, kFull};
};
inline constexpr GrpCollTable GrpColl;

// What each user holds: single rights, and memberships of groups.
struct UserAccTable : TableSchema {
    constexpr UserAccTable() : TableSchema({.name = "UserAcc", .encrypted = true, .lastAutoInc = 31}) {}

    static constexpr char kRight[] = "C";
    static constexpr char kGroup[] = "G";

    Integer User_ID{this, "User_ID"};
    Integer Access_ID{this, "Access_ID"};  // a right or a group, as Type says
    Text Type{this, "Type", 1};

    Index primary{this, "", {User_ID, Access_ID, Type}, kFull};
};
inline constexpr UserAccTable UserAcc;

// The people who log on.
struct UsersTable : TableSchema {
    constexpr UsersTable() : TableSchema({.name = "Users", .encrypted = true, .lastAutoInc = 11}) {}

    AutoInc User_ID{this, "User_ID"};
    Text User_Name{this, "User_Name", 48};
    Text User_Password{this, "User_Password", 48};  // a hash; empty for no password
    Boolean User_Enabled{this, "User_Enabled"};
    Boolean User_Admin{this, "User_Admin"};

    Index primary{this, "", {User_ID}, kFull};
    Index iUserName{this, "iUserName", {User_Name}, kFull | kAnyCase};
};
inline constexpr UsersTable Users;

}  // namespace kovra
