/*
 * Prints the bills selected in the host's grid, one page each, and then reopens the list. For each
 * bookmark imprime moves the freight query to that row, monta resolves the layout table into
 * finished texts, and only then does the page receive them. The current row of Q_Fretes is shared
 * state: monta and its helpers read whatever row it stands on, so the move must come first.
 * Reopening the query comes last, once no bookmark is needed any more.
 */
#include "freightprint/U_ImpressaoFrete.h"

#include "freightprint/Layouts.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdint>
#include <exception>
#include <map>

namespace freightprint {
namespace {

constexpr int kColunas = 140;

// Who pays the freight: 0 is "Pago" (the sender).
constexpr double kPago = 0;

// Strips blanks and control characters from both ends; text made only of these gives "". The cast
// to unsigned keeps bytes of accented letters, negative where char is signed, from counting as
// blanks.
std::string trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

std::string decimal(double value, int places) {
    const double rounded = std::round(value * std::pow(10.0, places)) / std::pow(10.0, places);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', places).replace('.', ',').toStdString();
}

// Pads the absolute value and puts the sign in front, so width counts digits only: -42 at width 6
// gives "-000042". Longer numbers are not cut.
std::string digits(double value, int width) {
    const std::int64_t whole = std::llround(value);
    const QString text = QString::number(whole < 0 ? -whole : whole).rightJustified(width, '0');
    return (whole < 0 ? "-" : "") + text.toStdString();
}

// Null columns read as 0 in the numeric formats, so they print as "000000" or "0,00" rather than
// as a gap.
std::string formatted(HostQuery& fretes, const std::string& column, Formato formato) {
    switch (formato) {
    case Formato::texto: return fretes.asString(column);
    case Formato::seisDigitos: return digits(fretes.asFloat(column), 6);
    case Formato::inteiro: return digits(fretes.asFloat(column), 1);
    case Formato::duasCasas: return decimal(fretes.asFloat(column), 2);
    case Formato::umaCasa: return decimal(fretes.asFloat(column), 1);
    case Formato::literal: return column;
    }
    return {};
}

// Counts days from 30/12/1899; floor drops the time of day, so 45332.5 gives "10/02/2024". A null
// date gives "", which the callers must allow for.
std::string dateText(HostQuery& fretes, const std::string& column) {
    if (fretes.isNull(column)) return {};
    const double days = fretes.asDateTime(column);
    return QDate(1899, 12, 30).addDays(std::int64_t(std::floor(days))).toString("dd/MM/yyyy").toStdString();
}

// A null flag, or any value other than 1, means an ordinary entity.
bool isRuralProperty(HostQuery& fretes, const std::string& flagColumn) {
    return !fretes.isNull(flagColumn) && fretes.asFloat(flagColumn) == 1;
}

// Sender and addressee share this one query, so a second call replaces the row of the first: copy
// the values out before calling again.
HostQuery& openProperty(TF_Fretes_CTRC& Form, HostQuery& fretes, const std::string& idColumn) {
    HostQuery& propriedade = Form.Q_PropriedadeRural();
    propriedade.Close();
    if (fretes.isNull(idColumn)) propriedade.setParamNull("Propriedade");
    else propriedade.setParamNumber("Propriedade", fretes.asFloat(idColumn));
    propriedade.Open();
    return propriedade;
}

// The collection type of the receivables of the invoice that bills the freight; "AV" when it has none.
std::string tipoCobranca(HostQuery& fretes) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().setText(
        "SELECT DISTINCT TMP.tipo\n"
        "  FROM (SELECT EC.TIPO\n"
        "          FROM ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER RC,\n"
        "               ORVEX_FIN.ESPECIE_COBRANCA EC,\n"
        "               ORVEX_FIN.TITULO_RECEBER TR\n"
        "         WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA\n"
        "           AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER\n"
        "           AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE) TMP");
    db::Param& nota = query.paramByName("SEQUENCIAL_NOTA_FRETE");
    // Typed explicitly, so that the parameter has a type even when the value is null.
    nota.setDataType(db::DataType::Float);
    if (fretes.isNull("SEQUENCIAL_NOTA_SAIDA_FRETE")) nota.setValue(db::Value{});
    else nota.setValue(fretes.asFloat("SEQUENCIAL_NOTA_SAIDA_FRETE"));
    query.open();
    // A bill without an invoice also ends here, because comparing with a null parameter matches no
    // row.
    if (query.isEmpty()) return "AV";
    return query.fieldByName("TIPO").asString();
}

enum class Layout { tessoral, colvane };

// A layout place with its column settled and its text owned, so it no longer depends on the
// query's current row.
struct Texto {
    int linha;
    int coluna;
    bool direita;
    textprint::FontSet fonte;
    std::string texto;
};

// Everything the bill prints, read before anything of it goes to the page,
// so that a failing read leaves no half-printed page behind.
std::vector<Texto> monta(TF_Fretes_CTRC& Form, Layout layout) {
    HostQuery& fretes = Form.Q_Fretes();
    // The keys are views of the valor constants, which live as long as the program.
    std::map<std::string_view, std::string> valores;

    // Sender block.
    if (isRuralProperty(fretes, "PROPRIEDADE_RURAL_REMETENTE")) {
        HostQuery& propriedade = openProperty(Form, fretes, "ID_PROPRIEDADE_REMETENTE");
        valores[valor::remetenteEndereco] = propriedade.asString("PROPRIEDADE");
        valores[valor::remetenteCidade] = propriedade.asString("CIDADE");
        valores[valor::remetenteUf] = propriedade.asString("UF");
        valores[valor::remetenteCpfCnpj] = propriedade.asString("CPF");
        valores[valor::remetenteInscricao] = propriedade.asString("INSCRICAO");
    } else {
        valores[valor::remetenteEndereco] = fretes.asString("END_REMETENTE");
        valores[valor::remetenteCidade] = fretes.asString("CID_REMETENTE");
        valores[valor::remetenteUf] = fretes.asString("UF_REMETENTE");
        valores[valor::remetenteCpfCnpj] = fretes.asString("CPF_CNPJ_REMETENTE");
        valores[valor::remetenteInscricao] = fretes.asString("RG_INSC_REMETENTE");
    }

    // Addressee block: what was typed on the bill wins over the entity's or the property's.
    const bool destinoPropriedade = isRuralProperty(fretes, "PROPRIEDADE_RURAL_DESTINATARIO");
    // Kept aside because a typed value may still replace them; the tax number and registration
    // have no typed counterpart and are stored directly.
    std::string endereco, cidade, uf;
    if (destinoPropriedade) {
        HostQuery& propriedade = openProperty(Form, fretes, "ID_PROPRIEDADE_DESTINATARIO");
        endereco = propriedade.asString("PROPRIEDADE");
        cidade = propriedade.asString("CIDADE");
        uf = propriedade.asString("UF");
        valores[valor::destinatarioCpfCnpj] = propriedade.asString("CPF");
        valores[valor::destinatarioInscricao] = propriedade.asString("INSCRICAO");
    } else {
        endereco = fretes.asString("END_DESTIN");
        cidade = fretes.asString("CID_DESTIN");
        uf = fretes.asString("UF_DESTIN");
        valores[valor::destinatarioCpfCnpj] = fretes.asString("CPF_CNPJ_DESTINATARIO");
        valores[valor::destinatarioInscricao] = fretes.asString("RG_INSC_DESTINATARIO");
    }
    // Only null falls back; a column holding blank text still wins.
    auto typedOr = [&](const std::string& column, const std::string& fallback) {
        return fretes.isNull(column) ? fallback : fretes.asString(column);
    };
    valores[valor::destinatarioEndereco] = typedOr("ENDERECO_DESTINATARIO", endereco);
    valores[valor::destinatarioCidade] = typedOr("CIDADE_DESTINATARIO", cidade);
    valores[valor::destinatarioUf] = typedOr("UF_DESTINATARIO", uf);
    // Falls back to the entity's city even when the addressee is a rural property, unlike
    // destinatarioCidade.
    valores[valor::cidadeEntrega] = typedOr("CIDADE_DESTINATARIO", fretes.asString("CID_DESTIN"));

    const std::string data = dateText(fretes, "DATA_EMISSAO");
    valores[valor::dataEmissao] = data;
    valores[valor::diaEmissao] = data.substr(0, 2);
    // substr throws when it starts past the end, so month and year check the length first; the day
    // starts at 0, which is valid even for "".
    valores[valor::mesEmissao] = data.size() >= 5 ? data.substr(3, 2) : "";
    valores[valor::anoEmissao] = data.size() >= 10 ? data.substr(6, 4) : "";
    // Trimming first removes line breaks at the ends instead of turning them into blanks.
    valores[valor::observacao] = SubstituiQuebrasLinha(trim(fretes.asString("OBSERVACAO")));
    valores[valor::marcaPagador] = "X";

    const bool pago = fretes.asFloat("QUEMPAGA") == kPago;
    int colunaPagador;
    // Only this layout looks up the collection type. With "AV" the mark goes to column 24 when the
    // sender pays and 30 otherwise; with another type, to 50 or 57.
    if (layout == Layout::tessoral) {
        const bool aVista = tipoCobranca(fretes) == "AV";
        colunaPagador = aVista ? (pago ? 24 : 30) : (pago ? 50 : 57);
    } else {
        colunaPagador = pago ? 12 : 24;
    }

    std::vector<Texto> textos;
    for (const Campo& campo : layout == Layout::tessoral ? layoutTessoral() : layoutColvane()) {
        const std::string conteudo(campo.conteudo);
        std::string texto;
        // Names starting with "@" come from the map whatever their format; at() throws for one
        // that was not filled in above.
        if (campo.formato == Formato::literal && !campo.conteudo.starts_with('@')) texto = conteudo;
        else if (campo.conteudo.starts_with('@')) texto = valores.at(campo.conteudo);
        else texto = formatted(fretes, conteudo, campo.formato);
        int coluna = campo.coluna == colunaDoPagador ? colunaPagador : campo.coluna;
        // Applied last, so it overrides the column chosen above.
        if (campo.colunaPropriedade != 0 && destinoPropriedade) coluna = campo.colunaPropriedade;
        textos.push_back({campo.linha, coluna, campo.direita, campo.fonte, std::move(texto)});
    }
    return textos;
}

void imprime(TF_Fretes_CTRC& Form, Layout layout) {
    textprint::PrintComponent& rd = Form.RDprint1();
    // At six lines per inch, 36 lines make a 6-inch form and 48 an 8-inch one.
    rd.setTamanhoQteLinhas(layout == Layout::tessoral ? 36 : 48);
    rd.setTamanhoQteColunas(kColunas);
    rd.setTamanhoQteLPP(textprint::LinhasPorPolegada::Seis);
    rd.setFonteTamanhoPadrao(textprint::TamanhoFonte::S17cpp);
    rd.Abrir();
    std::exception_ptr failure;
    try {
        HostQuery& fretes = Form.Q_Fretes();
        bool first = true;
        for (std::uint64_t bookmark : Form.DBGrid1_SelectedRows()) {
            fretes.GotoBookmark(bookmark);
            const std::vector<Texto> textos = monta(Form, layout);
            // The break comes after monta has succeeded, so a failing bill adds no page, and comes
            // before every bill but the first: three bills take two breaks.
            if (!first) rd.Novapagina();
            first = false;
            for (const Texto& t : textos) {
                if (t.direita) rd.ImpD(t.linha, t.coluna, t.texto, t.fonte);
                else rd.ImpF(t.linha, t.coluna, t.texto, t.fonte);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The job is closed and the list refreshed whatever happened; the first failure is the one reported.
    try {
        // Closing has its own try, so that an error here does not skip the refresh below.
        rd.Fechar();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        AtualizaListaFretes(Form);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void ImprimeFreteCTRCTessoral(TF_Fretes_CTRC& Form) { imprime(Form, Layout::tessoral); }

void ImprimeFreteCTRCColvane(TF_Fretes_CTRC& Form) { imprime(Form, Layout::colvane); }

void AtualizaListaFretes(TF_Fretes_CTRC& Form) {
    HostQuery& fretes = Form.Q_Fretes();
    fretes.Close();
    // An unchecked box sends a single blank instead of its letter.
    fretes.setParamText("Pendentes", Form.cbPendentes_Checked() ? "P" : " ");
    fretes.setParamText("Impressos", Form.cbImpressos_Checked() ? "I" : " ");
    fretes.setParamText("Cancelados", Form.cbCancelados_Checked() ? "C" : " ");
    fretes.setParamNumber("Empresa", Form.DBLookupComboBox1_KeyValue());
    fretes.setParamDate("Data_Inicial", Form.AdrockDateTimeEdit1_Date());
    fretes.setParamDate("Data_Final", Form.AdrockDateTimeEdit2_Date());
    fretes.Open();
}

// Replaces one character by one, so the length stays the same and a CR LF pair becomes two blanks.
std::string SubstituiQuebrasLinha(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace freightprint
