#include "dbutil/U_Global_Library.h"

#include "platform/db/Query.h"

namespace {

const std::string kDataBase = "Data_Base";
const std::string kSessionPrefix = "*BDE*";

std::string withoutPrefix(std::string name) {
    for (auto at = name.find(kSessionPrefix); at != std::string::npos; at = name.find(kSessionPrefix, at))
        name.erase(at, kSessionPrefix.size());
    return name;
}

}  // namespace

db::DateTime RetornaDataServidor() {
    db::Query query;
    query.setDatabaseName(kDataBase);
    query.sql().add("select sysdate Data from dual");
    query.open();
    return query.fieldByName("Data").asDateTime();
}

std::string LeParametrosSessaoBDE() {
    db::Query query;
    query.setDatabaseName(kDataBase);
    query.sql().add("select * from orvex.orvex_session where name like '*BDE*%' order by n_value");
    query.open();
    db::TextLines lines;
    for (; !query.eof(); query.next())
        lines.add(withoutPrefix(query.fieldByName("NAME").asString()) + "=" + query.fieldByName("C_VALUE").asString());
    query.close();
    query.sql().clear();
    query.sql().add("delete orvex.orvex_session where name like '*BDE*%'");
    query.execSQL();
    return lines.text();
}
