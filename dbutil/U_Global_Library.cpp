// The database routines of U_Global_Library: session, company, look-ups,
// configuration, sequences, the key list table and the business checks.
#include "dbutil/U_Global_Library.h"

#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/DialogService.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <cmath>
#include <stdexcept>

namespace {

const std::string kDataBase = "Data_Base";
// The LIKE patterns in LeParametrosSessaoBDE repeat this text literally, so a change here must be
// made there too, or the prefix stays in the names returned.
const std::string kSessionPrefix = "*BDE*";
const std::string kCrLf = "\r\n";

// The search resumes where the prefix was cut out, so a prefix formed only by joining the text on
// both sides of the cut is not removed.
std::string withoutPrefix(std::string name) {
    for (auto at = name.find(kSessionPrefix); at != std::string::npos; at = name.find(kSessionPrefix, at))
        name.erase(at, kSessionPrefix.size());
    return name;
}

// A query on the shared database with the given lines.
void prepare(db::Query& query, std::initializer_list<std::string> lines) {
    // Lines are added to whatever SQL the query already holds, so this expects a fresh query;
    // LeParametrosSessaoBDE, which reuses one, clears the text itself.
    query.setDatabaseName(kDataBase);
    for (const std::string& line : lines) query.sql().add(line);
}

// The dot admits qualified names such as OWNER.TABLE. Blanks, quotes and parentheses are left out,
// so an alias, an expression or a subquery is refused as a name.
bool identifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || c == '.';
}

// A plain (possibly qualified) identifier: not empty, identifier characters only.
bool plainIdentifier(const std::string& name) {
    bool valid = !name.empty();
    for (char c : name) valid = valid && identifierChar(c);
    return valid;
}

// Refuses a name that is not a plain (possibly qualified) identifier.
const std::string& identifier(const std::string& name, const char* what) {
    if (!plainIdentifier(name))
        throw std::runtime_error(std::string("Nome de ") + what + " inválido: \"" + name + "\"");
    return name;
}

// A comma-separated list of identifiers, blanks around them allowed.
const std::string& identifierList(const std::string& names, const char* what) {
    // Each part between commas is trimmed and tested alone: "A, B" passes as "A" and "B", while
    // "A,,B" or "A," fails on its empty part. The list is returned as written, blanks included,
    // since SQL accepts them.
    std::size_t start = 0;
    bool valid = !names.empty();
    while (valid) {
        std::size_t comma = names.find(',', start);
        std::string part =
            db::trimmed(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        valid = plainIdentifier(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (!valid) throw std::runtime_error(std::string("Nome de ") + what + " inválido: \"" + names + "\"");
    return names;
}

// The look-up statement of RetornaCampo and RetornaCampos.
void lookupStatement(db::Query& query, const std::string& tabela, const std::string& campos,
                     const std::string& colunaChave, const std::string& condicao) {
    // The names go in unchecked here; both callers pass them through identifier or identifierList
    // first. The key is left as parameter ":1" for the caller to bind, because the two bind it
    // differently.
    prepare(query, {"SELECT " + campos + " FROM " + tabela + " WHERE " + colunaChave + " = :1"});
    // The parentheses keep an OR inside the condition from escaping the key test: without them
    // "key = :1 AND a OR b" would also return rows of other keys.
    if (!condicao.empty()) query.sql().add("AND (" + condicao + ")");
}

// A number as the library writes it for the session: decimal comma.
std::string localNumber(double value) {
    // Up to 15 significant digits without padding zeros, so 1234.5 becomes "1234,5" and 10 becomes
    // "10".
    QString text = QString::number(value, 'g', 15);
    return text.replace('.', ',').toStdString();
}

std::string localDate(const QDateTime& moment) {
    // A moment exactly at midnight is written as a date alone, so a plain date and a date-time at
    // 00:00:00 give the same text.
    if (moment.time() == QTime(0, 0)) return moment.date().toString("dd/MM/yyyy").toStdString();
    return moment.toString("dd/MM/yyyy hh:mm:ss").toStdString();
}

}  // namespace

std::string RetornaUsuario() {
    db::Query query;
    // USER is a reserved word in Oracle, so the alias needs its double quotes. DUAL yields one
    // row, which is why there is no test for an empty result.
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
    // SYSDATE is read on the server, so the result does not depend on the workstation's clock.
    prepare(query, {"select sysdate Data from dual"});
    query.open();
    return query.fieldByName("Data").asDateTime();
}

db::Value RetornaEmpresaAtual() {
    db::Query query;
    prepare(query, {"select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual"});
    query.open();
    const db::Field& empresa = query.fieldByName("EMPRESA");
    // A null from the package is passed on as a Null value, so the caller can tell "no company"
    // from a company code.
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
    // The upper-casing goes through QString because it works on characters: accented letters,
    // which take several bytes in UTF-8, are converted too.
    return QString::fromStdString(query.fieldByName("NOME").asString()).toUpper().toStdString();
}

std::unique_ptr<QImage> RetornaLogotipoEmpresa() {
    try {
        db::Query query;
        prepare(query,
                {"SELECT LOGOTIPO FROM ORVEX_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = ORVEX.PKG_ORVEX.GET_EMPRESA"});
        query.open();
        if (query.isEmpty() || query.fieldByName("LOGOTIPO").isNull()) return nullptr;
        db::Value logo = query.fieldByName("LOGOTIPO").value();
        // The column may arrive as a blob or as text. With any other kind std::get throws, and the
        // catch below turns that into "no picture" like the other failures.
        const std::string& bytes =
            std::holds_alternative<db::Blob>(logo) ? std::get<db::Blob>(logo).bytes : std::get<std::string>(logo);
        auto picture = std::make_unique<QImage>();
        // No format is given, so QImage recognises it from the data itself.
        if (!picture->loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) return nullptr;
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string RetornaRamoAtividade(double codigoEmpresa) {
    db::Query query;
    prepare(query, {"SELECT RAMO_ATIVIDADE FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    query.paramByName("CODIGO_EMPRESA").setAsFloat(codigoEmpresa);
    query.open();
    if (query.isEmpty()) return {};
    return query.fieldByName("RAMO_ATIVIDADE").asString();
}

std::string LeParametrosSessaoBDE() {
    db::Query query;
    query.setDatabaseName(kDataBase);
    query.sql().add("select * from orvex.orvex_session where name like '*BDE*%' order by n_value");
    query.open();
    // The lines are gathered before the delete, since the rows are gone afterwards. A row named
    // "*BDE*SERVER" with value "X" becomes "SERVER=X". If the delete fails, its error reaches the
    // caller and no text is returned.
    db::TextLines lines;
    for (; !query.eof(); query.next())
        lines.add(withoutPrefix(query.fieldByName("NAME").asString()) + "=" + query.fieldByName("C_VALUE").asString());
    // The same query object runs the delete, so it is closed and its SQL cleared first; otherwise
    // the new statement would be appended to the select.
    query.close();
    query.sql().clear();
    query.sql().add("delete orvex.orvex_session where name like '*BDE*%'");
    query.execSQL();
    return lines.text();
}

db::Value RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& colunaChave,
                       const std::string& condicao, const db::Value& valorChave) {
    db::Query query;
    lookupStatement(query, identifier(tabela, "tabela"), identifier(campo, "campo"),
                    identifier(colunaChave, "coluna chave"), condicao);
    query.paramByName("1").setAsString(db::toText(valorChave));
    query.open();
    if (query.isEmpty()) return db::Value{};
    // The value is taken by position, because a qualified campo comes back under its bare column
    // name. If several rows match, the first fetched wins, and no order is set, so the key and
    // condition should pick one row.
    return query.field(0).value();
}

std::unique_ptr<db::Params> RetornaCampos(const std::string& tabela, const std::string& campos,
                                          const std::string& colunaChave, const std::string& condicao,
                                          const db::Value& valorChave) {
    db::Query query;
    lookupStatement(query, identifier(tabela, "tabela"), identifierList(campos, "campo"),
                    identifier(colunaChave, "coluna chave"), condicao);
    query.paramByName("1").setValue(valorChave);
    query.open();
    if (query.isEmpty()) return nullptr;
    auto valores = std::make_unique<db::Params>();
    for (db::Field* field : query.fields()) {
        db::Param& param = valores->add(field->fieldName(), db::ParamType::InputOutput, field->dataType());
        // The parameter carries the column's type but its value is text, and a null column cannot
        // be told from an empty one. Callers that need the difference should use RetornaCampo.
        param.setValue(db::Value(field->isNull() ? std::string() : field->asString()));
    }
    return valores;
}

db::Value RetornaConfiguracao(const std::string& coluna) {
    db::Query query;
    prepare(query, {"SELECT " + identifier(coluna, "coluna") + " FROM ORVEX.CONFIG_ORVEX"});
    query.open();
    if (query.isEmpty()) return db::Value{};
    return query.field(0).value();
}

double RetornaProximoValorSequencia(const std::string& sequencia) {
    const std::string nome = db::trimmed(sequencia);
    // The name is checked after trimming and outside the try, so a malformed name raises its own
    // error instead of being reported as a sequence that does not exist.
    identifier(nome, "sequence");
    try {
        db::Query query;
        // Each call uses up a number, even if the caller then gives up or rolls back, so gaps are
        // normal; call it only when the value is really needed.
        prepare(query, {"SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL"});
        query.open();
        return query.fieldByName("SEQUENCIAL").asFloat();
    } catch (const std::exception&) {
        throw std::runtime_error("Sequence " + nome + " não existe!");
    }
}

void LimpaClausulaIn(int chave) {
    db::Query query;
    // InsereClausulaIn only adds rows, so a key that is used again must be emptied here first, or
    // the old values stay in its list.
    prepare(query, {"DELETE ORVEX.CLAUSULA_IN WHERE CHAVE = :Chave"});
    query.paramByName("Chave").setAsInteger(chave);
    query.execSQL();
}

void InsereClausulaIn(int chave, const QVariant& valor) {
    std::string coluna;
    std::string dados;
    // The switch picks the target column and the text to store. A null variant can still have a
    // type, and a null int would read as 0, so nulls are sent to the default branch, which throws
    // before the query is made.
    switch (valor.isNull() ? QMetaType::UnknownType : valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
        coluna = "NUMERO";
        dados = std::to_string(valor.toInt());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        coluna = "NUMERO";
        dados = localNumber(valor.toDouble());
        break;
    case QMetaType::QDate:
        coluna = "DATA";
        // A plain date is given midnight so that localDate writes it without a time.
        dados = localDate(QDateTime(valor.toDate(), QTime(0, 0)));
        break;
    case QMetaType::QDateTime:
        coluna = "DATA";
        dados = localDate(valor.toDateTime());
        break;
    case QMetaType::QString:
        coluna = "CARACTER";
        dados = valor.toString().toStdString();
        break;
    case QMetaType::QByteArray:
        coluna = "CARACTER";
        dados = valor.toByteArray().toStdString();
        break;
    default: throw std::runtime_error("Tipo de dado inválido!");
    }
    db::Query query;
    // coluna is one of the three literals set above. The value is bound as text even for NUMERO
    // and DATA, so the database converts it by the session's settings: localNumber and localDate
    // must keep writing the decimal comma and day/month/year order that the session expects.
    prepare(query, {"INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , " + coluna + " ) " + "VALUES ( :CHAVE , :DADOS )"});
    query.paramByName("CHAVE").setAsInteger(chave);
    query.paramByName("DADOS").setAsString(dados);
    query.execSQL();
}

bool CategoriaPedidoAtiva(double categoria) {
    // Zero stands for no category, so there is nothing to look up and no message.
    if (categoria == 0) return true;
    db::Query query;
    prepare(query, {" Select Ativa ", "   from orvex_ven.categoria_pedido ",
                    "  where sequencial_categoria_pedido = :sequencial_categoria_pedido"});
    query.paramByName("sequencial_categoria_pedido").setAsFloat(categoria);
    query.open();
    if (query.isEmpty()) {
        forms::application().messageBox("Categoria não cadastrada!", "Atenção", forms::mb::iconWarning);
        return false;
    }
    // Only 0 refuses; any other number counts as active. The user has already been told why when
    // false is returned, so callers need not show a second message.
    if (query.fieldByName("Ativa").asInteger() == 0) {
        forms::application().messageBox("Atenção! Esta categoria está desativada!", "Atenção", forms::mb::iconError);
        return false;
    }
    return true;
}

int EntidadeAtiva(double idEntidade) {
    db::Query query;
    prepare(query, {" select ativa ", "   from orvex_ven.entidade ", "  where id_entidade = :id_entidade "});
    query.paramByName("id_entidade").setAsFloat(idEntidade);
    query.open();
    // Unlike CategoriaPedidoAtiva nothing is shown here, and the caller cannot tell a missing
    // entity from an inactive one.
    if (query.isEmpty()) return 0;
    return int(query.fieldByName("ativa").asInteger());
}

// Three queries run in turn: does the weighing exist, is it recent enough, is another load using
// it. A failure of any of these returns at once; the cancelled, tare and category problems are
// collected in mensagens, so several can be reported together.
std::string ValidaPesagem(double idPesagem, double sequencialRomaneio) {
    std::string mensagens;
    db::Query query;
    // Existence is tested alone first, so that an empty result of the dated query below can only
    // mean that the weighing is too old or outside the window.
    prepare(query, {"SELECT 1 FROM ORVEX_PEC.PESAGEM WHERE ID_PESAGEM = :ID_PESAGEM"});
    query.paramByName("ID_PESAGEM").setAsFloat(idPesagem);
    query.open();
    if (query.isEmpty()) return "A Pesagem informada não está cadastrada!" + kCrLf;

    // Weighings of the last three days up to the end of today.
    db::Query pesagem;
    // On the 10th the window runs from the 7th at 00:00 up to, but not including, the 11th at
    // 00:00. The outer joins (+) keep a weighing that has no category or whose company has no
    // parameters row; without them it would be reported as too old.
    prepare(pesagem, {"SELECT NVL(P.TARA, 0) TARA, ", "       NVL(P.CANCELADO, 0) CANCELADO, ",
                      "       C.CONFERE_FATURAMENTO, ", "       P.PESO_BRUTO, ",
                      "       PA.DESABILITAR_PESAGEM_BALANCAO, ", "       PA.PERMITE_PESAGEM_MULT_ROMANEIO ",
                      "  FROM ORVEX_PEC.PESAGEM P, ORVEX_PEC.CATEGORIA_PESAGEM C, ORVEX_VEN.PARAMETROS PA ",
                      " WHERE C.ID_CATEGORIA_PESAGEM(+) = P.ID_CATEGORIA_PESAGEM ",
                      "   AND PA.CODIGO_EMPRESA(+) = P.CODIGO_EMPRESA ", "   AND P.ID_PESAGEM = :ID_PESAGEM ",
                      "   AND P.DATA_CRIACAO >= TRUNC(SYSDATE) - 3 ", "   AND P.DATA_CRIACAO < TRUNC(SYSDATE) + 1 "});
    pesagem.paramByName("ID_PESAGEM").setAsFloat(idPesagem);
    pesagem.open();
    if (pesagem.isEmpty())
        return "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!" +
               kCrLf;

    if (pesagem.fieldByName("CANCELADO").asInteger() == 1) mensagens += "Esta Pesagem está cancelada!" + kCrLf;

    if (pesagem.fieldByName("PERMITE_PESAGEM_MULT_ROMANEIO").asInteger() == 0) {
        db::Query outro;
        // Looks for another load with this weighing, leaving out the load itself, loads whose
        // master it is, and its own master. For load 20 with master 10, loads 10 and 30 (master
        // 20) are accepted, but load 21 (master 10) is reported. NVL keeps loads without a master
        // in the search, since a comparison with null is never true in SQL.
        prepare(outro, {"SELECT R.SEQUENCIAL_ROMANEIO ", "  FROM ORVEX_VEN.ROMANEIO R ",
                        " WHERE R.ID_PESAGEM = :ID_PESAGEM ", "   AND R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO ",
                        "   AND NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, 0) <> :SEQUENCIAL_ROMANEIO ",
                        "   AND NOT EXISTS (SELECT 1 ", "                     FROM ORVEX_VEN.ROMANEIO M ",
                        "                    WHERE M.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ",
                        "                      AND M.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO) ",
                        " ORDER BY R.SEQUENCIAL_ROMANEIO "});
        outro.paramByName("ID_PESAGEM").setAsFloat(idPesagem);
        outro.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(sequencialRomaneio);
        outro.open();
        // The lowest load number is named, by the ORDER BY. Returning here keeps a cancelled
        // message already collected but skips the tare and category checks.
        if (!outro.isEmpty())
            return mensagens + "A Pesagem informada já está relacionada ao Romaneio: " +
                   outro.fieldByName("SEQUENCIAL_ROMANEIO").asString() + ". Verifique!" + kCrLf;
    }

    // NVL in the query makes a missing tare 0, so an absent tare and a zero one give the same
    // message.
    if (pesagem.fieldByName("TARA").asFloat() == 0) mensagens += "Esta Pesagem não possui a tara informada!" + kCrLf;

    // Both flags must be 0 for the message: a category that takes part in CONFERE_FATURAMENTO, or
    // a company with DESABILITAR_PESAGEM_BALANCAO set, is enough to pass. This text ends without a
    // line break, so any check added after it must supply one.
    if (pesagem.fieldByName("CONFERE_FATURAMENTO").asInteger() == 0 &&
        pesagem.fieldByName("DESABILITAR_PESAGEM_BALANCAO").asInteger() == 0)
        mensagens +=
            "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de Expedição! "
            "Verifique!";
    return mensagens;
}
