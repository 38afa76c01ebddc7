/*
 * Gathers the tracked orders of a load with their boxes and the slaughter origin of the meat,
 * turns them into XML, stores the texts and sends them through a library loaded at run time.
 * Building fills the message from the database, storing commits one text for the load and one per
 * order, and sending or exporting reads the order texts back on a second session. That order
 * matters: the second session sees only what has been committed. The functions in namespace
 * safetrace at the end drive these steps for the load form and report through a log callback
 * instead of throwing for most failures.
 */
#include "integrations/U_IntegracaoSafeTrace.h"

#include "integrations/U_LeitorCarnes.h"

#include "dbutil/U_Global_Library.h"
#include "host/InstallationSettings.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/RichEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

using Params = std::vector<db::BoundParam>;

// Main session of the named database. Every executa call here keeps the default name, so those
// statements share one session and can take part in the transaction that GravaXMLSafeTrace opens
// on "Data_Base".
db::SqlSession& sessao(const std::string& banco = "Data_Base") { return db::Database::sessionFor(banco); }

db::ResultSet executa(const std::string& sql, Params params = {}, const std::string& banco = "Data_Base") {
    return sessao(banco).execute(sql, params);
}

// Column positions of a result by name.
struct Colunas {
    // Names are stored in upper case, so callers must look columns up in upper case. If two
    // columns had the same name, the later position would win.
    explicit Colunas(const db::ResultSet& rs) {
        for (std::size_t i = 0; i < rs.columns.size(); ++i) pos[db::upperCase(rs.columns[i].name)] = i;
    }
    // Throws logic_error for a name the query does not return, so a renamed column stops the build
    // instead of putting a wrong value into the message.
    std::size_t operator()(const char* nome) const {
        const auto it = pos.find(nome);
        if (it == pos.end()) throw std::logic_error(std::string("coluna ausente: ") + nome);
        return it->second;
    }
    std::map<std::string, std::size_t> pos;
};

// Null and empty text become the same empty string; callers that must tell them apart have to test
// the value with db::isNull first.
std::string texto(const db::Value& v) { return db::isNull(v) ? std::string() : db::toText(v); }

// Whole numbers are written without a decimal part or exponent, because the result serves as key
// text, file name part and SQL list entry: 1234567.0 gives "1234567". The 9e15 limit stays under
// 2^53, up to which a double holds each integer exactly. Fractions and larger values go through
// db::toText.
std::string numero(double n) {
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 9e15) return std::to_string(std::int64_t(n));
    return db::toText(db::Value(n));
}

// Null counts as 0, which suits the counts and flags read here. Where a missing value must stay
// distinct from zero, as with weights, the caller checks for null before calling this.
double real(const db::Value& v) { return db::isNull(v) ? 0.0 : db::toFloat(v, "SafeTrace"); }

// Strips the punctuation of a tax number, so "12.345.678/0001-95" becomes "12345678000195".
std::string apenasDigitos(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// Cutting to 18 digits keeps std::stoll from overflowing, since a signed 64-bit integer holds any
// 18-digit number. No digits give 0, and leading zeros are lost in the number: "00123" gives 123.
std::int64_t inteiro64(const std::string& digitos) { return digitos.empty() ? 0 : std::stoll(digitos.substr(0, 18)); }

// Works byte by byte, which is enough for the plain ASCII word that TransmiteSafeTrace searches
// for. The cast to unsigned char is required: std::toupper is undefined for negative char values.
std::string maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Goes through QString so that trimming removes whitespace by character and leaves multi-byte
// UTF-8 letters whole.
std::string aparado(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// The tracked orders of a load: the company integrates and the customer's
// group (same head-office tax number) has a customer taking part.
const char* const kCondicaoRastreado =
    " FROM ORVEX_VEN.PEDIDO PD"
    " JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE"
    " JOIN ORVEX_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = PD.CODIGO_EMPRESA"
    " WHERE PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
    " AND NVL(PA.INTEGRA_SAFE_TRACE, 0) = 1"
    " AND EXISTS (SELECT 1 FROM ORVEX_FIN.CLIENTE CL2"
    " WHERE NVL(CL2.CGC_MATRIZ, CL2.CGC) = NVL(CL.CGC_MATRIZ, CL.CGC) AND CL2.ATIVO_SAFE_TRACE = 1)";

// The integration parameters of one company. Only integra equal to 1 turns the integration on; the
// defaults describe a company without it.
struct Configuracao {
    int integra = 0;
    std::string url, usuario, senha, destinatario;
    double idAutoTexto = 0;
};

// A company without a parameter row yields the defaults, so callers see the integration as off
// rather than an error. Texts are trimmed, which makes a parameter holding only blanks count as
// not filled in when TransmiteSafeTrace checks it. The indexes follow the column order of the
// SELECT, so both must change together.
Configuracao leConfiguracao(double Empresa) {
    const db::ResultSet rs = executa(
        "SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE, "
        "ID_AUTO_TEXTO_SAFE_TRACE FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", Empresa}});
    Configuracao c;
    if (rs.rows.empty()) return c;
    const auto& r = rs.rows[0];
    c.integra = int(real(r[0]));
    c.url = aparado(texto(r[1]));
    c.usuario = aparado(texto(r[2]));
    c.senha = aparado(texto(r[3]));
    c.destinatario = aparado(texto(r[4]));
    c.idAutoTexto = real(r[5]);
    return c;
}

// Tells whether the order has a stored text to send. A row whose XML_REMESSA is null counts as
// having none, which makes TransmiteSafeTrace rebuild it.
bool pedidoPossuiXML(double Pedido) {
    const db::ResultSet rs = executa(
        "SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO SP WHERE SP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "AND SP.XML_REMESSA IS NOT NULL",
        {{"SEQUENCIAL_PEDIDO", Pedido}});
    return real(rs.rows.at(0).at(0)) > 0;
}

// A database link name as ORVEX.UNIDADE keeps it: only a plain identifier is
// put into SQL.
bool identificadorSimples(const std::string& nome) {
    // The first character must be a letter and the rest letters, digits, '_', '$' or '#'. Quotes,
    // blanks, dots and '@' are refused, because the name is joined to the SQL text and cannot be a
    // bound parameter. "UNID_02" passes, "UNID 02" does not.
    if (nome.empty() || nome.size() > 128 || !std::isalpha(static_cast<unsigned char>(nome[0]))) return false;
    return std::all_of(nome.begin(), nome.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    });
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not expanded again and the loop ends. The searched text must not be empty, or the loop would not
// end.
std::string substituiTodos(std::string s, const std::string& de, const std::string& para) {
    for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
        s.replace(p, de.size(), para);
    return s;
}

// The origin rows of one source; "{L}" after each table name takes the link.
const char* const kOrigemAbate =
    "SELECT TP.ID_TABELA_PCP, LA.DATA_ABATE, LA.SEQUENCIA, RA.SEQUENCIAL_ABATE, RA.SEXO, QT.ID_BANDA, "
    "RA.QTDE_DENTES, QC.DESCRICAO ACABAMENTO, "
    "DECODE(QT.ID_BANDA, 1, CP.PESO1, CP.PESO2) PESO_QUENTE, PD.DATA_PESAGEM, PD.ID_PESAGEM_DESOSSA, "
    "FC.DESCRICAO NOME_QUARTO, EM.SIF SIF_FRIGORIFICO, EM.RAZAO_SOCIAL RAZAO_FRIGORIFICO, EM.CGC CNPJ_FRIGORIFICO, "
    "EM.UF UF_FRIGORIFICO, EM.CIDADE MUNICIPIO_FRIGORIFICO, PR.NOME_PROPRIEDADE, "
    "DECODE(PR.CNPJ, NULL, NVL(EN.NOME, PR.NOME_PROPRIETARIO), PR.NOME_PROPRIEDADE) RAZAO_PROPRIEDADE, "
    "NVL(PR.CNPJ, NVL(EN.CPF_CNPJ, PR.CPF_CNPJ_PROPRIETARIO)) CNPJ_PROPRIEDADE, CI.UF UF_PROPRIEDADE, PR.NIRF, "
    "CI.DESCRICAO MUNICIPIO_PROPRIEDADE, "
    "CI.LATITUDE, CI.LONGITUDE, PR.CAR, PR.ID_PROPRIEDADE, "
    "(SELECT MAX(NP.NUMERO_NOTA) FROM ORVEX_PEC.NOTA_PRODUTOR{L} NP "
    "WHERE NP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE, "
    "(SELECT MAX(RG.NUMERO_GTA) FROM ORVEX_PEC.RECEPCAO_GADO{L} RG "
    "WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) GTA, "
    "PD.CODIGO_SIF SIF_DESOSSA, GE.DESCRICAO GRUPO_ESPECIE "
    "FROM ORVEX_PEC.PESAGEM_DESOSSA{L} PD "
    "JOIN ORVEX_PCP.QUARTEIO{L} QT ON {QUARTEIO} "
    "JOIN ORVEX_PEC.REGISTRO_ABATE{L} RA ON RA.ID_REGISTRO_ABATE = QT.ID_REGISTRO_ABATE "
    "JOIN ORVEX_PEC.LOTE_ABATE{L} LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE "
    "JOIN ORVEX_PCP.ORDEM_PRODUCAO{L} OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO "
    "JOIN ORVEX_PCP.TABELA_PCP{L} TP ON TP.ID_TABELA_PCP = OP.ID_TABELA_PCP "
    "LEFT JOIN ORVEX_PEC.CARCACA_PESAGEM{L} CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE "
    "LEFT JOIN ORVEX_PEC.QUALIDADE_CARCACA{L} QC ON QC.ID_QUALIDADE_CARCACA = RA.ID_QUALIDADE_CARCACA "
    "LEFT JOIN ORVEX_PEC.FAMILIA_CORTE{L} FC ON FC.ID_FAMILIA_CORTE = PD.ID_FAMILIA_CORTE "
    "LEFT JOIN ORVEX_FIS.EMPRESA{L} EM ON EM.CODIGO_EMPRESA = LA.CODIGO_EMPRESA "
    "LEFT JOIN ORVEX_PEC.ORDEM_COMPRA_GADO{L} OC ON OC.ID_ORDEM_COMPRA_GADO = RA.ID_ORDEM_COMPRA_GADO "
    "LEFT JOIN ORVEX_PEC.GRUPO_ESPECIE{L} GE ON GE.ID_GRUPO_ESPECIE = OC.ID_GRUPO_ESPECIE "
    "LEFT JOIN ORVEX_PEC.PROPRIEDADE_RURAL{L} PR ON PR.ID_PROPRIEDADE = OC.ID_PROPRIEDADE "
    "LEFT JOIN ORVEX_VEN.ENTIDADE{L} EN ON EN.CODIGO_ENTIDADE = OC.CODIGO_FORNECEDOR "
    "LEFT JOIN ORVEX_FIN.CEP{L} CE ON CE.CEP = PR.CEP "
    "LEFT JOIN ORVEX_FIN.CIDADE{L} CI ON CI.CODIGO = CE.CODIGO_CIDADE "
    "WHERE {CONDICAO} AND TP.ID_TABELA_PCP IN ({LISTA})";

// Fills in the origin query for one source. An empty link reads the local tables; otherwise
// "@link" follows each table name marked {L}, so {L} must stand directly after the table name. The
// caller must have checked the link with identificadorSimples and must pass a non-empty list of
// numbers, since both go into the SQL as plain text.
std::string fonteOrigem(const std::string& link, bool recorte, const std::string& lista) {
    std::string sql = kOrigemAbate;
    // Local slaughter: the deboning weighing names the quarter of its slaughter
    // record. Deboned again from cuts: no slaughter record on the weighing; the
    // quarter is found through the cut's own batch.
    sql = substituiTodos(sql, "{QUARTEIO}",
                         recorte ? "QT.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA_CORTE" : "QT.ID_QUARTEIO = PD.ID_QUARTEIO");
    // The two conditions exclude each other, so for the same database one weighing cannot come
    // from both the slaughter and the cuts variant.
    sql = substituiTodos(sql, "{CONDICAO}",
                         recorte ? "PD.ID_REGISTRO_ABATE IS NULL" : "PD.ID_REGISTRO_ABATE IS NOT NULL");
    sql = substituiTodos(sql, "{L}", link.empty() ? std::string() : "@" + link);
    return substituiTodos(sql, "{LISTA}", lista);
}

// Writes a date as "YYYY-MM-DD hh:mm:ss UTC", and null as an empty text. The stored clock time is
// taken as it stands; no time zone shift is applied. A value of another type raises an error
// instead of being parsed.
std::string dataUTC(const db::Value& v) {
    if (db::isNull(v)) return {};
    if (!std::holds_alternative<db::DateTime>(v)) throw std::runtime_error("data inválida: " + db::toText(v));
    int ano, mes, dia;
    const double dias = std::get<db::DateTime>(v).days;
    // The whole part of the day count gives the date and the fraction gives the time. Floor,
    // rather than truncation, keeps the fraction from being negative for day numbers below zero.
    const auto dn = std::int64_t(std::floor(dias));
    db::civilDate(dn, ano, mes, dia);
    char buf[40];
    // Rounding hides the small errors of a time kept as a fraction: 0.75 gives 64800 seconds, thus
    // 18:00:00.
    auto segundos = std::int64_t(std::llround((dias - double(dn)) * 86400.0));
    // A fraction just below 1 can round up to a full day: 0.999999 gives 86399.91, rounded to
    // 86400, which would print as 24:00:00. It is held at 23:59:59 of the same day.
    if (segundos >= 86400) segundos = 86399;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d UTC", ano, mes, dia, int(segundos / 3600),
                  int(segundos / 60 % 60), int(segundos % 60));
    return buf;
}

// Folder set by DefineDiretorioBibliotecaSafeTrace and shared by the whole process. While it is
// empty, the application's own folder is used.
std::string pastaBiblioteca;

}  // namespace

// ------------------------------------------------------------------ building

void MontaDadosSafeTrace(safetrace::romaneio& Mensagem, double Pedido, double Romaneio) {
    // Whether this database holds slaughter records of its own decides where each box's inspection
    // number and slaughter date come from. With records, both are read from the box's batch.
    // Without them, the number comes from the reception item when the batch has one and otherwise
    // from the production order; the batch's own slaughter date is still preferred, with those two
    // as fallback.
    const bool abateProprio = real(executa(" SELECT COUNT(1)QTDE FROM ORVEX_PEC.REGISTRO_ABATE ").rows.at(0).at(0)) > 0;
    // Pedido 0 selects all tracked orders of the load, because DECODE then compares the order
    // number with itself; another value selects just that order. An order that is not tracked, or
    // belongs to another load, gives an empty list and not an error.
    const db::ResultSet pedidos = executa(
        std::string("SELECT PD.SEQUENCIAL_PEDIDO, PD.CODIGO_EMPRESA, PA.DESTINATARIO_SAFE_TRACE, "
                    "(SELECT EM.SIF FROM ORVEX_FIS.EMPRESA EM WHERE EM.CODIGO_EMPRESA = PD.CODIGO_EMPRESA) SIF") +
            kCondicaoRastreado +
            " AND PD.SEQUENCIAL_PEDIDO = DECODE(:SEQUENCIAL_PEDIDO,0,PD.SEQUENCIAL_PEDIDO,:SEQUENCIAL_PEDIDO)"
            " ORDER BY PD.SEQUENCIAL_PEDIDO",
        {{"SEQUENCIAL_ROMANEIO", Romaneio}, {"SEQUENCIAL_PEDIDO", Pedido}});

    std::vector<std::unique_ptr<safetrace::pedido>> lista;
    for (const auto& linha : pedidos.rows) {
        auto p = std::make_unique<safetrace::pedido>();
        const double idPedido = real(linha[0]);
        const double empresa = real(linha[1]);
        p->numeroPedido = numero(idPedido);
        p->emailRetorno = texto(linha[2]);
        p->sifFrigorifico = texto(linha[3]);

        // Boxes: once each, with the latest invoice of the order that is not cancelled.
        const std::string sifCaixa =
            abateProprio ? "LE.CODIGO_SIF" : "DECODE(LE.ID_ITEM_RECEPCAO, NULL, OP.SIF, IR.SIF)";
        const std::string abateCaixa = abateProprio
                                           ? "LE.DATA_ABATE"
                                           : "DECODE(LE.ID_ITEM_RECEPCAO, NULL, NVL(LE.DATA_ABATE, OP.DATA_ABATE), "
                                             "NVL(LE.DATA_ABATE, IR.DATA_ABATE))";
        // The query is assembled from pieces because the two expressions chosen above replace
        // whole columns. The slaughter date is turned into 'YYYY-MM-DD' text by the database,
        // unlike the production date, which arrives as a date and goes through dataUTC. The cells
        // are read by position below, so the order of the columns must not change on its own.
        const db::ResultSet caixas = executa(
            std::string(
                "SELECT LE.ID_LOTE_ENTRADA, LE.ID_TABELA_PCP, LE.NUMERO_CAIXA, LE.PESO_LIQUIDO, LE.DATA_PRODUCAO, "
                "LE.ID_PALETE, PR.DESCRICAO, PR.CODIGO_BARRAS, PE.EAN, CL.CGC, ") +
                "TO_CHAR(" + abateCaixa + ", 'YYYY-MM-DD') DATA_ABATE_MP, " + sifCaixa +
                " SIF_MP, "
                "(SELECT MAX(NS.NOTA_SAIDA) FROM ORVEX_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = "
                "IP.SEQUENCIAL_PEDIDO AND NVL(NS.SITUACAO, 'X') <> 'C') NOTA "
                "FROM ORVEX_VEN.ITEM_PEDIDO IP "
                "JOIN ORVEX_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO "
                "JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE "
                "JOIN ORVEX_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO "
                "JOIN ORVEX_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = IPL.ID_LOTE_ENTRADA "
                "JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO "
                "LEFT JOIN ORVEX_VEN.PRODUTO_EAN PE ON PE.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO "
                "AND PE.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PE.PADRAO = '13' "
                "LEFT JOIN ORVEX_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = LE.ID_ORDEM_PRODUCAO "
                "LEFT JOIN ORVEX_PCP.ITEM_RECEPCAO IR ON IR.ID_ITEM_RECEPCAO = LE.ID_ITEM_RECEPCAO "
                "WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                "ORDER BY LE.ID_LOTE_ENTRADA",
            {{"SEQUENCIAL_PEDIDO", idPedido}, {"CODIGO_EMPRESA", empresa}});
        std::vector<std::unique_ptr<safetrace::caixa>> listaCaixas;
        std::vector<std::string> tabelas;
        for (const auto& c : caixas.rows) {
            auto cx = std::make_unique<safetrace::caixa>();
            cx->numeroPedido = p->numeroPedido.substr(0, 10);
            // The company's standard EAN is preferred and the product's own barcode is the
            // fallback. The 13-character cut comes after trimming, so leading blanks do not use up
            // digits.
            std::string codigo = texto(c[8]).empty() ? texto(c[7]) : texto(c[8]);
            codigo = aparado(codigo).substr(0, 13);
            // An empty or non-numeric code stops the build of the whole message, naming the
            // product. The check also protects the conversion below: std::stoll would accept a
            // leading number and silently drop the rest, while 13 digits always fit into 64 bits.
            if (codigo.empty() ||
                !std::all_of(codigo.begin(), codigo.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                throw std::runtime_error("'" + codigo + "' não é um código de barras numérico válido (produto " +
                                         texto(c[6]) + ")");
            cx->codigoProduto = std::stoll(codigo);
            // The cut to 25 is made on a QString, so it counts characters and not bytes and cannot
            // split an accented UTF-8 letter.
            cx->nomeProduto = QString::fromStdString(texto(c[6])).left(25).toStdString();
            // A missing weight stays an empty text; passing it through real would report it as a
            // weight of zero.
            cx->pesoLiquidoProduto = db::isNull(c[3]) ? std::string() : safetrace::PesoSafeTrace(real(c[3]));
            cx->idCaixa = texto(c[2]).substr(0, 15);
            cx->dataDesossa = dataUTC(c[4]);
            // The database already delivered the date as text, so only the suffix is added:
            // '2024-03-05' becomes "2024-03-05 UTC". Without a date the field stays empty and does
            // not carry a lone suffix.
            cx->loteDesossa->inter = texto(c[10]).empty() ? std::string() : texto(c[10]) + " UTC";
            cx->sifFrigorifico = texto(c[11]);
            cx->numeroNota = texto(c[12]);
            cx->palete = texto(c[5]);
            cx->cnpjDestino = inteiro64(apenasDigitos(texto(c[9])));
            const std::string tabela = texto(c[1]);
            // The number is formatted again from its numeric value because it goes into the SQL
            // text of the origin query, not into a bound parameter. Boxes without a table add
            // nothing here but still go into the message.
            if (!tabela.empty() && std::find(tabelas.begin(), tabelas.end(), tabela) == tabelas.end())
                tabelas.push_back(numero(real(c[1])));
            listaCaixas.push_back(std::move(cx));
        }

        std::vector<std::unique_ptr<safetrace::entrada>> entradas;
        // Without any table number the IN list would be empty, which is not valid SQL, so the
        // origin query is skipped and the order goes out with its boxes and no origin entries.
        if (!listaCaixas.empty() && !tabelas.empty()) {
            std::string listaTabelas;
            // Joins the numbers for the IN clause; tables 10 and 12 give "10,12".
            for (const auto& t : tabelas) listaTabelas += (listaTabelas.empty() ? "" : ",") + t;
            // The unit that supplied the order's raw material, when it has a database link.
            const db::ResultSet unidade = executa(
                "SELECT U.DBLINK, U.DESCRICAO FROM ORVEX_VEN.ITEM_PEDIDO IP "
                "JOIN ORVEX_VEN.CONSISTENCIA_ITEM_RECEPCAO CIR ON CIR.SEQUENCIAL_ITEM_PEDIDO = "
                "IP.SEQUENCIAL_ITEM_PEDIDO "
                "JOIN ORVEX.UNIDADE U ON U.ID_UNIDADE = CIR.ID_UNIDADE "
                "WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND U.DBLINK IS NOT NULL ORDER BY U.ID_UNIDADE",
                {{"SEQUENCIAL_PEDIDO", idPedido}});
            // The origin rows come from up to three sources: the local slaughter records, those of
            // the supplying unit over its database link, and the local cuts that were deboned
            // again. UNION, unlike UNION ALL, also drops rows that are identical in all columns,
            // whether they come from one source or from several.
            std::string sql = fonteOrigem({}, false, listaTabelas);
            if (!unidade.rows.empty()) {
                // Only the first unit by ID_UNIDADE is used, even if several with a link supplied
                // the order.
                const std::string link = aparado(texto(unidade.rows[0][0]));
                if (!identificadorSimples(link))
                    throw std::runtime_error("o link de banco de dados da unidade " + texto(unidade.rows[0][1]) +
                                             " não é um identificador válido");
                sql += " UNION " + fonteOrigem(link, false, listaTabelas);
            }
            sql += " UNION " + fonteOrigem({}, true, listaTabelas);
            // The sort goes by column position: table, slaughter date, lot sequence, animal
            // sequence, carcass half and deboning weighing. A column added to or removed from the
            // origin query before the eleventh shifts these positions, so the numbers must be
            // adjusted with it.
            const db::ResultSet origens =
                executa("SELECT O.*, COUNT(1) OVER() QTDE_REG FROM (" + sql + ") O ORDER BY 1, 2, 3, 4, 6, 11");
            // The cells are fetched by name here, so the long origin query can be reordered
            // without changing the assignments below; only the numeric sort positions depend on
            // its order.
            const Colunas col(origens);
            for (const auto& o : origens.rows) {
                auto e = std::make_unique<safetrace::entrada>();
                e->numeroPedido = texto(o[col("ID_TABELA_PCP")]);
                e->dataAbate = dataUTC(o[col("DATA_ABATE")]);
                e->loteAbate = texto(o[col("SEQUENCIA")]);
                e->sequencialAbateLote = texto(o[col("SEQUENCIAL_ABATE")]);
                e->sexo = texto(o[col("SEXO")]);
                e->idBanda = texto(o[col("ID_BANDA")]);
                e->qtdeDentes = int(real(o[col("QTDE_DENTES")]));
                e->acabamento = texto(o[col("ACABAMENTO")]);
                const db::Value& peso = o[col("PESO_QUENTE")];
                // As with the boxes, a missing weight stays empty and is not sent as zero.
                e->pesoCarcacaQuente = db::isNull(peso) ? std::string() : safetrace::PesoSafeTrace(real(peso));
                e->dataDesossa = dataUTC(o[col("DATA_PESAGEM")]);
                e->loteDesossa = texto(o[col("ID_PESAGEM_DESOSSA")]);
                e->nomeQuarto = texto(o[col("NOME_QUARTO")]);
                e->sifFrigorifico = texto(o[col("SIF_FRIGORIFICO")]);
                e->razaosocialFrigorifico = texto(o[col("RAZAO_FRIGORIFICO")]);
                e->cnpjFrigorifico = inteiro64(apenasDigitos(texto(o[col("CNPJ_FRIGORIFICO")])));
                e->ufFrigorifico = texto(o[col("UF_FRIGORIFICO")]);
                e->municipioFrigorifico = texto(o[col("MUNICIPIO_FRIGORIFICO")]);
                e->nomePropriedade = texto(o[col("NOME_PROPRIEDADE")]);
                e->razaoSocialPropriedade = texto(o[col("RAZAO_PROPRIEDADE")]);
                e->cnpjPropriedade = inteiro64(apenasDigitos(texto(o[col("CNPJ_PROPRIEDADE")])));
                e->ufPropriedade = texto(o[col("UF_PROPRIEDADE")]);
                e->nirfPropriedade = texto(o[col("NIRF")]);
                e->municipioPropriedade = texto(o[col("MUNICIPIO_PROPRIEDADE")]);
                e->latitudePropriedade = texto(o[col("LATITUDE")]);
                e->longitudePropriedade = texto(o[col("LONGITUDE")]);
                e->CAR = texto(o[col("CAR")]);
                e->codPropriedade = texto(o[col("ID_PROPRIEDADE")]);
                e->nfPropriedade = texto(o[col("NF_PROPRIEDADE")]);
                e->GTA = texto(o[col("GTA")]);
                e->sifDesossa = texto(o[col("SIF_DESOSSA")]);
                // The protein type belongs to the order, yet it is read from the origin rows: each
                // row overwrites the last, so the value of the final row in the sort order
                // remains. An order without origin rows leaves the field untouched.
                p->tipoProteina = texto(o[col("GRUPO_ESPECIE")]);
                entradas.push_back(std::move(e));
            }
        }
        // The lists are handed over by move; the order owns its entries and boxes from here on,
        // and the local vectors must not be used again.
        p->setEntradas(std::move(entradas));
        p->setCaixas(std::move(listaCaixas));
        lista.push_back(std::move(p));
    }
    Mensagem.setPedidos(std::move(lista));
}

// Returns a complete message or throws, with a prefix that tells the user which step failed. The
// message is released when building throws, so no half-filled one reaches GravaXMLSafeTrace.
std::unique_ptr<safetrace::romaneio> GeraDadosSafeTrace(double Pedido, double Romaneio) {
    auto mensagem = std::make_unique<safetrace::romaneio>();
    try {
        MontaDadosSafeTrace(*mensagem, Pedido, Romaneio);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro na geração dos dados de Integração Safe Trace: ") + e.what());
    }
    return mensagem;
}

// ------------------------------------------------------------------- storing

void GravaXMLSafeTrace(const safetrace::romaneio& Mensagem, double Romaneio) {
    std::string xml;
    std::vector<std::pair<double, std::string>> textosPedidos;
    // All texts are produced before the transaction starts. A serialisation failure therefore
    // touches no row, and it carries its own prefix so that it can be told from a database
    // failure.
    try {
        safetrace::GeraXMLSafeTrace(Mensagem, {}, xml);
        for (const auto& p : Mensagem.pedidos()) {
            std::string t;
            safetrace::GeraXMLSafeTrace(*p, {}, t);
            // Turns the order number back from the text that MontaDadosSafeTrace wrote; numero
            // restores the same text further down when the key is bound.
            textosPedidos.emplace_back(std::stod(p->numeroPedido), std::move(t));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(
            std::string("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ") + e.what());
    }
    try {
        // The load's row and the rows of its orders are written in one transaction, so they are
        // committed together. The commit must also come before any sending, because
        // EnviaXMLSafeTrace reads the texts on another session.
        db::Transaction t(db::Database::byName("Data_Base"));
        const db::ResultSet existe =
            executa("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                    {{"SEQUENCIAL_ROMANEIO", Romaneio}});
        // An existing row keeps its SITUACAO and sending data; only the text and the generation
        // stamp change. A new row starts as 'P' and not sent by hand.
        if (real(existe.rows.at(0).at(0)) > 0) {
            executa(
                "UPDATE ORVEX_VEN.SAFETRACE SET XML_REMESSA = :XML_REMESSA, DATA_GERACAO = SYSDATE, "
                "USUARIO_GERACAO = USER WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                {{"XML_REMESSA", xml, db::DataType::Memo}, {"SEQUENCIAL_ROMANEIO", Romaneio}});
        } else {
            executa(
                "INSERT INTO ORVEX_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, XML_REMESSA, DATA_GERACAO, "
                "USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) VALUES (ORVEX_VEN.SQ_SAFETRACE.NEXTVAL, "
                ":SEQUENCIAL_ROMANEIO, :XML_REMESSA, SYSDATE, USER, 'P', 0)",
                {{"XML_REMESSA", xml, db::DataType::Memo}, {"SEQUENCIAL_ROMANEIO", Romaneio}});
        }
        // Inside this loop the name texto means the order's XML and hides the helper function of
        // the same name.
        for (const auto& [pedido, texto] : textosPedidos) {
            const std::string chave = numero(pedido);
            const db::ResultSet temPedido =
                executa("SELECT COUNT(1) FROM ORVEX_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                        {{"SEQUENCIAL_PEDIDO", chave}});
            if (real(temPedido.rows.at(0).at(0)) > 0) {
                executa(
                    "UPDATE ORVEX_VEN.SAFETRACE_PEDIDO SET XML_REMESSA = :XML_REMESSA, DATA_GERACAO = SYSDATE, "
                    "USUARIO_GERACAO = USER WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                    {{"XML_REMESSA", texto, db::DataType::Memo}, {"SEQUENCIAL_PEDIDO", chave}});
            } else {
                executa(
                    "INSERT INTO ORVEX_VEN.SAFETRACE_PEDIDO (ID_SAFETRACE_PEDIDO, SEQUENCIAL_PEDIDO, XML_REMESSA, "
                    "DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) VALUES "
                    "(ORVEX_VEN.SQ_SAFETRACE_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :XML_REMESSA, SYSDATE, USER, "
                    "'P', 0)",
                    {{"XML_REMESSA", texto, db::DataType::Memo}, {"SEQUENCIAL_PEDIDO", chave}});
            }
        }
        t.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro na gravação do XML de Integração Safe Trace ") + e.what());
    }
}

// A load without a row and a row without a text both give an empty string.
// EnviaXMLSafeTraceRomaneio uses this to decide whether to ask the user before generating.
void RetornaXMLSafeTrace(std::string& XML, double Romaneio) {
    const db::ResultSet rs =
        executa("SELECT XML_REMESSA FROM ORVEX_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                {{"SEQUENCIAL_ROMANEIO", Romaneio}});
    XML = rs.rows.empty() ? std::string() : texto(rs.rows[0][0]);
}

// Only "E" also stamps the time and user of sending. Setting another state, such as the "P"
// written after a failure, leaves an earlier stamp in place. A load without a stored row is not an
// error; the update then changes nothing.
void AtualizaSituacaoSafeTrace(const std::string& Situacao, double Romaneio) {
    if (Situacao == "E")
        executa(
            "UPDATE ORVEX_VEN.SAFETRACE SET SITUACAO = :SITUACAO, DATA_ENVIO = SYSDATE, USUARIO_ENVIO = USER "
            "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
            {{"SITUACAO", Situacao}, {"SEQUENCIAL_ROMANEIO", Romaneio}});
    else
        executa("UPDATE ORVEX_VEN.SAFETRACE SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                {{"SITUACAO", Situacao}, {"SEQUENCIAL_ROMANEIO", Romaneio}});
}

// Stamps the time and user of sending for whatever state is given, unlike
// AtualizaSituacaoSafeTrace, which does so only for "E".
void RegistraEnvioSafeTrace(const std::string& Situacao, double Romaneio) {
    executa(
        "UPDATE ORVEX_VEN.SAFETRACE SET SITUACAO = :SITUACAO, DATA_ENVIO = SYSDATE, USUARIO_ENVIO = USER "
        "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SITUACAO", Situacao}, {"SEQUENCIAL_ROMANEIO", Romaneio}});
}

// -------------------------------------------------------------- transmission

namespace {

// The second session "SafeTrace": the shared connection's parameters, prepared
// like it (role, language settings, company). Lives for one call.
class ConexaoSafeTrace {
public:
    // The driver, the parameters and the afterConnect handler must all be set before open(), since
    // the handler prepares the session as soon as the connection stands. The parameters are a copy
    // of the main connection's, so the additions below do not change that one.
    ConexaoSafeTrace() : banco_("SafeTrace") {
        const db::Database& principal = db::Database::byName("Data_Base");
        banco_.setDriverName(principal.driverName());
        std::vector<std::string> params = principal.params();
        params.push_back("BLOB SIZE=32768");
        params.push_back("BLOBS TO CACHE=32768");
        banco_.setParams(params);
        banco_.setLoginPrompt(false);
        // The role is set first, then the language settings and the company, each on the session
        // that has just connected. If one of the first two statements throws, the company is not
        // set.
        banco_.afterConnect = [](db::Database& sender) {
            Params nenhum;
            sender.session().execute(settings::setRoleStatement(settings::rolePassword()), nenhum);
            sender.session().execute("BEGIN ORVEX.SET_NLS_PARAMETERS; END;", nenhum);
            double empresa = 1;
            try {
                const std::string valor = aparado(sender.paramValue("DEFAULT COMPANY"));
                std::size_t usado = 0;
                if (!valor.empty()) {
                    const double n = std::stod(valor, &usado);
                    // The company is taken only when the whole text is a number: "2" gives 2,
                    // while "2x" parses one character of two and keeps the default 1. Text such as
                    // "abc" makes std::stod throw, which ends in the same default.
                    if (usado == valor.size()) empresa = n;
                }
            } catch (const std::exception&) {
                empresa = 1;
            }
            Params p{{"empresa", empresa}};
            sender.session().execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", p);
        };
        banco_.open();
    }
    // Closes the second connection when the object goes out of scope, also when the sending or the
    // export throws.
    ~ConexaoSafeTrace() { banco_.close(); }
    db::SqlSession& sessao() { return banco_.session(); }

private:
    db::Database banco_;
};

// Converts UTF-8 to the system's 8-bit encoding, which is what the library's interface is given;
// ChamaEnvioXML converts the reply the other way.
std::string local8(const std::string& utf8) { return QString::fromStdString(utf8).toLocal8Bit().toStdString(); }

}  // namespace

// Looked up on each call, so a folder set later takes effect at the next sending.
std::string DiretorioBibliotecaSafeTrace() {
    if (!pastaBiblioteca.empty()) return pastaBiblioteca;
    return QCoreApplication::applicationDirPath().toStdString();
}

// Setting an empty folder brings back the application's own folder.
void DefineDiretorioBibliotecaSafeTrace(const std::string& pasta) { pastaBiblioteca = pasta; }

// Loads the library, makes one call and releases it. The four texts must already be in the local
// 8-bit encoding, as EnviaXMLSafeTrace prepares them; the reply is handed back in UTF-8. Retorno
// is set only on success, so after an exception it still holds what the caller had put there.
void ChamaEnvioXML(const std::string& url, const std::string& xml, const std::string& usuario, const std::string& senha,
                   std::string& Retorno) {
    const QString caminho = QDir(QString::fromStdString(DiretorioBibliotecaSafeTrace())).filePath("DLLSafeTrace.so");
    if (!QFileInfo::exists(caminho))
        throw std::runtime_error("DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
    // RTLD_NOW resolves all symbols at once, so a missing dependency shows up here as an error and
    // not in the middle of a sending. RTLD_LOCAL keeps the library's symbols from being used by
    // libraries loaded later.
    void* biblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        // dlerror may return null, and std::runtime_error must not be built from a null pointer,
        // hence the fixed text as a fallback.
        const char* erro = dlerror();
        throw std::runtime_error(erro ? erro : "DLLSafeTrace.so");
    }
    // From here on, each way out of the function releases the library, including the throws below.
    auto libera = core::ScopeGuard([biblioteca] { dlclose(biblioteca); });
    // Clears any earlier error, so that the message read after dlsym belongs to that lookup.
    dlerror();
    using EnvioXML = const char* (*)(const char*, const char*, const char*, const char*);
    auto envio = reinterpret_cast<EnvioXML>(dlsym(biblioteca, "envioXML"));
    if (!envio) {
        const char* erro = dlerror();
        throw std::runtime_error(erro ? erro : "envioXML");
    }
    // The pointers come from strings that live until the function returns, so they stay valid
    // during the call. A null reply is reported as a failed communication, while a reply that
    // describes a failure is passed on as text for TransmiteSafeTrace to judge.
    const char* resposta = envio(url.c_str(), xml.c_str(), usuario.c_str(), senha.c_str());
    if (!resposta) throw std::runtime_error("Falha na comunicação com o WebService Safe Trace sem resposta");
    // Copied before the library is released.
    Retorno = QString::fromLocal8Bit(resposta).toStdString();
}

// Sends the stored text of one order and collects the replies in Retorno, separated by ", ".
// Pedido must be a real order number: here 0 matches nothing, whereas MontaDadosSafeTrace takes it
// as all orders.
void EnviaXMLSafeTrace(const std::string& URL, const std::string& Usuario, const std::string& Senha,
                       std::string& Retorno, double Pedido, double Romaneio) {
    // The text is read on a separate session, which sees committed data only. What goes out is
    // therefore exactly what GravaXMLSafeTrace committed.
    ConexaoSafeTrace conexao;
    Params params{{"SEQUENCIAL_ROMANEIO", Romaneio}, {"SEQUENCIAL_PEDIDO", Pedido}};
    // The shared condition is placed inside a subquery; the parenthesis opened before it is closed
    // in the literal that follows. Text added after the condition has to keep that balance.
    const db::ResultSet rs = conexao.sessao().execute(
        std::string("SELECT SP.XML_REMESSA FROM ORVEX_VEN.SAFETRACE_PEDIDO SP WHERE SP.SEQUENCIAL_PEDIDO IN "
                    "(SELECT PD.SEQUENCIAL_PEDIDO") +
            kCondicaoRastreado +
            " AND PD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) and sp.xml_remessa is not null "
            "ORDER BY SP.ID_SAFETRACE_PEDIDO",
        params);
    Retorno.clear();
    for (const auto& linha : rs.rows) {
        std::string resposta;
        ChamaEnvioXML(local8(URL), local8(texto(linha[0])), local8(Usuario), local8(Senha), resposta);
        Retorno += (Retorno.empty() ? "" : ", ") + resposta;
    }
}

// Queues an e-mail notice about a failed sending from a template. Its own errors end in a dialog
// and are not thrown, so that the caller can still report the failure that caused the notice.
void GravaNotificacaoSafeTrace(const std::string& Destinatario, const std::string& Retorno, double Empresa,
                               double IdAutoTexto, double Romaneio) {
    try {
        const db::ResultSet modelo = executa(
            "SELECT AUT.ASSUNTO, AUT.MENSAGEM, AUT.ID_PROCESSO_NOTIFICACAO, PN.REMETENTE_DEFAULT "
            "FROM ORVEX.AUTO_TEXTO AUT LEFT JOIN ORVEX.PROCESSO_NOTIFICACAO PN "
            "ON PN.ID_PROCESSO_NOTIFICACAO = AUT.ID_PROCESSO_NOTIFICACAO WHERE 1 = 1 "
            "AND AUT.ID_AUTO_TEXTO = :ID_AUTO_TEXTO",
            {{"ID_AUTO_TEXTO", IdAutoTexto}});
        const db::ResultSet chave =
            executa("SELECT ID_SAFETRACE FROM ORVEX_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                    {{"SEQUENCIAL_ROMANEIO", Romaneio}});
        std::string assunto, mensagem, remetente;
        db::Value processo;
        // Without a template row the texts stay empty and the defaults below take over, so a
        // missing template does not suppress the notice.
        if (!modelo.rows.empty()) {
            assunto = texto(modelo.rows[0][0]);
            mensagem = texto(modelo.rows[0][1]);
            processo = modelo.rows[0][2];
            remetente = texto(modelo.rows[0][3]);
        }
        if (mensagem.empty())
            mensagem = "Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.";
        mensagem += Retorno;
        // The placeholder is replaced after the reply has been appended and in any letter case, so
        // it works in the stored template as well as in the default text. For load 57 it becomes
        // "57".
        mensagem = QString::fromStdString(mensagem)
                       .replace(QStringLiteral("<SEQUENCIAL_ROMANEIO>"), QString::fromStdString(numero(Romaneio)),
                                Qt::CaseInsensitive)
                       .toStdString();
        if (assunto.empty()) assunto = "Falha envio/estrutura Integração Safe Trace";
        const double id = RetornaProximoValorSequencia("ORVEX.SQ_NOTIFICACAO");
        // The block commits by itself, so the notice stays stored although the caller throws right
        // afterwards. The same commit would also end any transaction open on this session, so this
        // must not be called in the middle of one.
        executa(
            "BEGIN INSERT INTO ORVEX.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
            "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
            "CODIGO_EMPRESA) VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, TRUNC(SYSDATE), TRIM(USER), 'E', "
            ":REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'ORVEX_VEN.SAFETRACE', :CHAVE, :CODIGO_EMPRESA); "
            "COMMIT; END;",
            {{"ID_NOTIFICACAO", id},
             {"ID_PROCESSO_NOTIFICACAO", processo},
             {"REMETENTE", remetente},
             {"DESTINATARIO", Destinatario},
             {"ASSUNTO", assunto},
             {"MENSAGEM", mensagem},
             {"CHAVE", chave.rows.empty() ? std::string() : texto(chave.rows[0][0])},
             {"CODIGO_EMPRESA", Empresa}});
    } catch (const std::exception& e) {
        forms::messageDlg(std::string("Erro ao gerar Notificação. Erro: ") + e.what(), forms::MsgKind::error,
                          {forms::MsgButton::ok});
    }
}

void TransmiteSafeTrace(std::string& XML, bool Grava, double Empresa, double Romaneio) {
    (void)Grava;  // a text built here is always stored first: what is sent is what was stored
    const Configuracao cfg = leConfiguracao(Empresa);
    // A company without the integration is left in silence: nothing is sent and no error is
    // raised.
    if (cfg.integra != 1) return;
    // The parameter checks stand outside the try block. A missing setting is thrown straight to
    // the caller, without changing the load's state or writing a notice, which could not be
    // addressed without a recipient anyway.
    if (cfg.url.empty()) throw std::runtime_error("URL do webservice não está parametrizado!");
    if (cfg.usuario.empty()) throw std::runtime_error("O Usuário do webservice não está parametrizado!");
    if (cfg.senha.empty()) throw std::runtime_error("A Senha do webservice não está parametrizado!");
    if (cfg.destinatario.empty())
        throw std::runtime_error(
            "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!");
    std::string retorno;
    try {
        for (const double pedido : safetrace::PedidosRastreados(Romaneio)) {
            // Once cleared, the text stays empty for the rest of the loop, so this order and those
            // after it are generated again. With orders 10, 11 and 12 and a stored text missing
            // only for 11, order 10 goes out as stored while 11 and 12 are rebuilt first.
            if (!pedidoPossuiXML(pedido)) XML.clear();
            if (XML.empty()) {
                const auto mensagem = GeraDadosSafeTrace(pedido, Romaneio);
                // Stored and committed before the sending below, which reads the text from the
                // table and not from this message.
                GravaXMLSafeTrace(*mensagem, Romaneio);
            }
            EnviaXMLSafeTrace(cfg.url, cfg.usuario, cfg.senha, retorno, pedido, Romaneio);
            // The library reports a refusal in the reply text, so the word is searched in any
            // letter case: "Falha de login" counts as a failure. The throw leads to the handler
            // below and stops the remaining orders.
            if (maiusculas(retorno).find("FALHA") != std::string::npos)
                throw std::runtime_error(retorno + " Pedido: " + numero(pedido));
            // Written after each accepted order, before the next is tried. If a later order fails,
            // the handler sets the load back to "P", although the earlier orders have already been
            // delivered.
            RegistraEnvioSafeTrace("E", Romaneio);
        }
    } catch (const std::exception& e) {
        const std::string causa = e.what();
        // The state is reset before the notice is written, and the notice cannot prevent the final
        // throw because it handles its own errors. The reply gathered so far goes into the notice,
        // while the cause goes to the caller.
        AtualizaSituacaoSafeTrace("P", Romaneio);
        GravaNotificacaoSafeTrace(cfg.destinatario, retorno, Empresa, cfg.idAutoTexto, Romaneio);
        throw std::runtime_error("Falha no envio do XML. Erro: " + causa);
    }
}

// -------------------------------------------------------------------- export

void ExportaXMLSafeTrace(const std::string& Arquivo, const std::string& Ignorado, std::string& Arquivos,
                         double Romaneio) {
    (void)Ignorado;
    // Emptied first and filled only after all files are in place, so after a failure the caller
    // does not get a list of files that were not kept.
    Arquivos.clear();
    ConexaoSafeTrace conexao;
    Params params{{"SEQUENCIAL_ROMANEIO", Romaneio}};
    const db::ResultSet rs = conexao.sessao().execute(
        std::string("SELECT SP.SEQUENCIAL_PEDIDO, SP.XML_REMESSA FROM ORVEX_VEN.SAFETRACE_PEDIDO SP "
                    "WHERE SP.XML_REMESSA IS NOT NULL AND SP.SEQUENCIAL_PEDIDO IN (SELECT PD.SEQUENCIAL_PEDIDO") +
            kCondicaoRastreado + ") ORDER BY SP.SEQUENCIAL_PEDIDO",
        params);
    const QFileInfo base(QString::fromStdString(Arquivo));
    // The order number goes between the base name and the last suffix: "carga.xml" with order 57
    // gives "carga_PED57.xml". Only the last suffix is split off, so "carga.v2.xml" gives
    // "carga.v2_PED57.xml", and a name without a suffix gets none.
    const QString sufixo = base.suffix().isEmpty() ? QString() : QStringLiteral(".") + base.suffix();
    // Every file is written whole before any replaces what was there; a
    // failure leaves none of this export's files behind.
    std::vector<std::unique_ptr<QSaveFile>> arquivos;
    std::vector<QString> nomes;
    for (const auto& linha : rs.rows) {
        const QString nome = base.dir().filePath(base.completeBaseName() + QStringLiteral("_PED") +
                                                 QString::fromStdString(numero(real(linha[0]))) + sufixo);
        // QSaveFile writes to a temporary file and puts it under the final name only at commit.
        // When a later order throws, the uncommitted objects are destroyed and their temporary
        // files go with them.
        auto f = std::make_unique<QSaveFile>(nome);
        const QByteArray conteudo = QString::fromStdString(texto(linha[1]) + "\n").toLocal8Bit();
        // A short write, for example on a full disk, is treated like a failure to open. The
        // exception text is just the file name; the caller adds the explanation.
        if (!f->open(QIODevice::WriteOnly) || f->write(conteudo) != conteudo.size())
            throw std::runtime_error(nome.toStdString());
        arquivos.push_back(std::move(f));
        nomes.push_back(nome);
    }
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        if (!arquivos[i]->commit()) {
            // Files already committed are out of QSaveFile's hands and have to be removed by name.
            // This is why nomes is kept in step with arquivos.
            for (std::size_t k = 0; k < i; ++k) QFile::remove(nomes[k]);
            throw std::runtime_error(nomes[i].toStdString());
        }
    }
    for (const QString& nome : nomes) Arquivos += nome.toStdString() + "\r\n";
}

// Black is colour 0, so any other colour is written in bold. Running the pending events lets the
// window repaint during a long step, but it can also deliver clicks, so callers must expect other
// handlers to run inside this call.
void EscreveLogSafeTrace(forms::RichEdit& RichEdit, const std::string& Linha, unsigned Cor) {
    RichEdit.addLine(Linha, Cor, Cor != 0);
    if (RichEdit.canFocus()) RichEdit.setFocus();
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------ the load form

namespace safetrace {

// Applies the same condition as building, sending and exporting, so all of them agree on which
// orders of the load take part. The fixed order also determines in which sequence orders are sent.
std::vector<double> PedidosRastreados(double Romaneio) {
    const db::ResultSet rs =
        executa(std::string("SELECT PD.SEQUENCIAL_PEDIDO") + kCondicaoRastreado + " ORDER BY PD.SEQUENCIAL_PEDIDO",
                {{"SEQUENCIAL_ROMANEIO", Romaneio}});
    std::vector<double> pedidos;
    for (const auto& linha : rs.rows) pedidos.push_back(real(linha[0]));
    return pedidos;
}

// The parameter is checked first, which spares the order query for companies without the
// integration.
bool RomaneioPossuiSafeTrace(double Empresa, double Romaneio) {
    if (leConfiguracao(Empresa).integra != 1) return false;
    return !PedidosRastreados(Romaneio).empty();
}

// Generates and stores each order on its own. An order that fails gets a red line and the next one
// still runs. The list of orders is read before that protection, so a database error there reaches
// the caller before any line is written.
void RegeraXMLSafeTrace(double Romaneio, const Registro& registra) {
    const std::vector<double> pedidos = PedidosRastreados(Romaneio);
    registra("", corPreta);
    registra("Iniciando a geração do XML de Integração SafeTrace...", corPreta);
    for (const double pedido : pedidos) {
        try {
            const auto mensagem = GeraDadosSafeTrace(pedido, Romaneio);
            GravaXMLSafeTrace(*mensagem, Romaneio);
            registra("Pedido: " + numero(pedido) + " XML de Integração SafeTrace gerado com sucesso!", corVerde);
        } catch (const std::exception& e) {
            registra(e.what(), corVermelha);
        }
    }
}

// When the load has a stored text, it is sent without a question; otherwise the user must agree to
// generate it. Refusing ends the call with only the starting lines in the log. An exception in any
// step becomes a red line and is not thrown further.
void EnviaXMLSafeTraceRomaneio(double Empresa, double Romaneio, const std::function<bool()>& perguntaRegerar,
                               const Registro& registra) {
    registra("", corPreta);
    registra("Iniciando o envio do XML de Integração SafeTrace...", corPreta);
    try {
        std::string xml;
        RetornaXMLSafeTrace(xml, Romaneio);
        if (!xml.empty()) {
            TransmiteSafeTrace(xml, false, Empresa, Romaneio);
        } else {
            if (!perguntaRegerar()) return;
            TransmiteSafeTrace(xml, true, Empresa, Romaneio);
        }
        registra("XML de Integração SafeTrace enviado com sucesso!", corVerde);
    } catch (const std::exception& e) {
        registra(e.what(), corVermelha);
    }
}

// True when at least one tracked order has a stored text, which is the same condition the export
// uses to pick its rows. It looks at the order texts and not at the load's own.
bool RomaneioPossuiXMLSafeTrace(double Romaneio) {
    const db::ResultSet rs = executa(std::string("SELECT COUNT(1)") + kCondicaoRastreado +
                                         " AND EXISTS (SELECT 1 FROM ORVEX_VEN.SAFETRACE_PEDIDO SP "
                                         "WHERE SP.SEQUENCIAL_PEDIDO = PD.SEQUENCIAL_PEDIDO "
                                         "AND SP.XML_REMESSA IS NOT NULL)",
                                     {{"SEQUENCIAL_ROMANEIO", Romaneio}});
    return real(rs.rows.at(0).at(0)) > 0;
}

// Returns false only when there is nothing stored to export, so the caller can offer to generate
// it. A failure while writing is logged in red and still returns true; the result therefore does
// not prove that files exist.
bool ExportaXMLSafeTraceRomaneio(const std::string& Arquivo, double Romaneio, const Registro& registra) {
    registra("", corPreta);
    registra("Iniciando a geração XML de Integração Safe Trace...", corPreta);
    try {
        if (!RomaneioPossuiXMLSafeTrace(Romaneio)) return false;
        std::string arquivos;
        ExportaXMLSafeTrace(Arquivo, {}, arquivos, Romaneio);
        registra("Arquivo XML de Integração Safe Trace gerado com sucesso! \r\n" + arquivos, corVerde);
    } catch (const std::exception& e) {
        registra(std::string("Falha na geração do arquivo! ") + e.what(), corVermelha);
    }
    return true;
}

}  // namespace safetrace
