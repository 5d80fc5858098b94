// tqx.db: the users who may log in. Key-less: the first live row in insertion order is the administrator.
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& UsersTableDef() {
    static const TableDef def{
        "tqx.db",
        {
            Alpha("Name", 20),
            Alpha("pass", 128), // "*", a salted hash in its encoded form, or an older plain password
            Alpha("phone", 30),
            Alpha("Qx", 10), // right: "系统管理", "编辑" or "查看"
            Alpha("email", 40),
        },
        {},
        {},
    };
    return def;
}
