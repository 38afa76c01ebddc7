#include "dbutil/U_Global_Library.h"

#include "platform/db/Query.h"

#include <QString>

namespace {

const std::string kDataBase = "Data_Base";
const std::string kSessionPrefix = "*BDE*";

std::string withoutPrefix(std::string name) {
    for (auto at = name.find(kSessionPrefix); at != std::string::npos; at = name.find(kSessionPrefix, at))
        name.erase(at, kSessionPrefix.size());
    return name;
}

// A query on the shared database with the given lines.
void prepare(db::Query& query, std::initializer_list<const char*> lines) {
    query.setDatabaseName(kDataBase);
    for (const char* line : lines) query.sql().add(line);
}

}  // namespace

std::string RetornaUsuario() {
    db::Query query;
    prepare(query, {"SELECT USER \"USER\" FROM DUAL"});
    query.open();
    return query.fieldByName("USER").asString();
}

std::int64_t RetornaCodigoUsuario() {
    db::Query query;
    prepare(query, {"SELECT UID CODIGO_USER FROM DUAL"});
    query.open();
    return query.fieldByName("CODIGO_USER").asInteger();
}

db::DateTime RetornaDataServidor() {
    db::Query query;
    prepare(query, {"select sysdate Data from dual"});
    query.open();
    return query.fieldByName("Data").asDateTime();
}

db::Value RetornaEmpresaAtual() {
    db::Query query;
    prepare(query, {"select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual"});
    query.open();
    const db::Field& empresa = query.fieldByName("EMPRESA");
    if (empresa.isNull()) return db::Value{};
    return db::Value(empresa.asInteger());
}

std::string RetornaNomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0) return "<Todas>";
    db::Query query;
    prepare(query, {"select RAZAO_SOCIAL NOME from ORVEX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    query.paramByName("empresa").setAsFloat(codigoEmpresa);
    query.open();
    if (query.isEmpty()) return {};
    return QString::fromStdString(query.fieldByName("NOME").asString()).toUpper().toStdString();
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
