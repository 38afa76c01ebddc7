// The routines of U_Global_Library over texts, query SQL, record state and
// values, without database access.
#include "dbutil/U_Global_Library.h"

#include "platform/db/Convert.h"
#include "platform/db/Query.h"

#include <QDir>

#include <cmath>
#include <stdexcept>

namespace {

// Moves one block per round from the state being left to the new one, until
// no pair of the old markers is left.
std::string switchBlock(std::string text, const std::string& name, bool activate) {
    const std::string activeOpen = "/*" + name + "(I)*/";
    const std::string activeClose = "/*" + name + "(F)*/";
    const std::string inactiveOpen = "/*" + name + "(R)";
    const std::string inactiveClose = name + "(R)*/";
    const std::string& fromOpen = activate ? inactiveOpen : activeOpen;
    const std::string& fromClose = activate ? inactiveClose : activeClose;
    const std::string& toOpen = activate ? activeOpen : inactiveOpen;
    const std::string& toClose = activate ? activeClose : inactiveClose;
    for (;;) {
        std::size_t open = text.find(fromOpen);
        if (open == std::string::npos) break;
        std::size_t close = text.find(fromClose, open + fromOpen.size());
        if (close == std::string::npos) break;
        std::size_t end = close + fromClose.size();
        std::string body = text.substr(open + fromOpen.size(), close - open - fromOpen.size());
        // Colons are doubled while a block is inactive and halved when it returns: :EMPRESA
        // becomes ::EMPRESA and then :EMPRESA again.
        body = activate ? SubstituiTexto(body, "::", ":") : SubstituiTexto(body, ":", "::");
        text = text.substr(0, open) + toOpen + body + toClose + text.substr(end);
    }
    return text;
}

}  // namespace

std::string SubstituiTexto(const std::string& texto, const std::string& procurado, const std::string& substituto) {
    // An empty search text would match at the same position for ever, as the loop advances by its
    // length.
    if (procurado.empty()) return texto;
    std::string result;
    std::size_t from = 0;
    // The search runs on in the source text after each match, so inserted text is not searched
    // again; replacing ":" with "::" therefore ends.
    for (std::size_t at = texto.find(procurado); at != std::string::npos; at = texto.find(procurado, from)) {
        result.append(texto, from, at - from).append(substituto);
        from = at + procurado.size();
    }
    return result.append(texto, from, std::string::npos);
}

db::Value EscolheValor(const db::Value& condicao, const db::Value& seVerdadeiro, const db::Value& seFalso) {
    return db::toBoolean(condicao, "condição") ? seVerdadeiro : seFalso;
}

// Rounds to a whole number through four decimal places: 2.5 becomes 25000, whose remainder 5000
// lifts 2 to 3, while 2.4999 leaves 4999 and stays 2. The range test is written negated so that
// NaN is rejected too.
std::int64_t ArredondaValor(double valor) {
    // The amount in ten-thousandths, as a currency value holds it; beyond the
    // range of such a value there is nothing to round.
    if (!(std::fabs(valor) < 922337203685477.0)) throw std::range_error("Valor fora da faixa de moeda!");
    const auto scaled = static_cast<std::int64_t>(std::llrint(valor * 10000.0));
    std::int64_t whole = scaled / 10000;
    if (scaled % 10000 >= 5000) ++whole;
    return whole;
}

std::string RetornaDiretorioTemporario() {
    std::string path = QDir::toNativeSeparators(QDir::tempPath()).toStdString();
    // The result ends in a separator, so a file name can be appended directly.
    if (path.empty() || path.back() != QDir::separator().toLatin1()) path += QDir::separator().toLatin1();
    return path;
}

bool RegistroAlterado(const db::Dataset* query) {
    if (!query || !query->active()) return false;
    // Record number 0 counts as no record, except while a new one is being inserted.
    if (query->recNo() == 0 && query->state() != db::DatasetState::Insert) return false;
    for (const db::Field* field : query->fields()) {
        // Blobs are judged by their modified flag, whatever the dataset state, instead of by
        // comparing contents.
        if (field->isBlob()) {
            if (field->modified()) return true;
        } else if (field->fieldKind() != db::FieldKind::Data) {
            continue;
        } else if (query->state() == db::DatasetState::Edit) {
            // Compares the values as text, so a field changed and then set back counts as
            // unchanged.
            if (db::toText(field->newValue()) != db::toText(field->oldValue())) return true;
        } else if (query->state() == db::DatasetState::Insert) {
            // On insertion, one filled data field is enough, even if code rather than the user
            // filled it.
            if (!field->isNull()) return true;
        }
    }
    return false;
}

void SubstituiTextoSQL(db::Query& query, const std::string& procurado, const std::string& substituto) {
    // Replaces within each line separately, so a search text that spans a line break is not found.
    std::vector<std::string> lines = query.sql().lines();
    for (std::string& line : lines) line = SubstituiTexto(line, procurado, substituto);
    query.sql().setLines(std::move(lines));
}

void AtivaBlocosSQL(db::Query& query, const std::vector<std::string>& blocos, bool ativar) {
    for (const std::string& bloco : blocos) {
        // Takes the whole text, since a block may span lines, and reads it again for each name so
        // that earlier switches are kept.
        std::string text = query.sql().text();
        std::string switched = switchBlock(text, bloco, ativar);
        if (switched != text) query.sql().setText(switched);
    }
}
