/*
 * Turns a raw database message into the sentence a user reads. The message is trimmed, then
 * searched for an application error text, which wins over the table of known markers; a message
 * that matches neither comes back trimmed but otherwise unchanged. The helpers pass views into the
 * caller's text, and only the final result is copied into a string.
 */
#include "erp/packages/ErrorWording.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace erp::packages {
namespace {

struct KnownError {
    std::string_view marker;  // an Oracle error code, or a phrase of the embedded database
    std::string_view wording;
};

constexpr std::string_view kDuplicate = "Registro já cadastrado. Verifique os dados informados!";
constexpr std::string_view kRequired = "Campo obrigatório não informado. Verifique os dados informados!";
constexpr std::string_view kParentMissing = "Registro relacionado não encontrado. Verifique os códigos informados!";
constexpr std::string_view kHasChildren = "Este registro não pode ser excluído, pois possui registros relacionados!";
constexpr std::string_view kLocked = "Registro em uso por outro usuário. Aguarde e tente novamente!";
constexpr std::string_view kTooLarge = "Valor maior que o tamanho permitido para o campo!";
constexpr std::string_view kConnectionLost = "Conexão com o banco de dados perdida. Conecte-se novamente!";

// Table order decides when a message holds several markers: one with ORA-02291 followed by
// ORA-00001 reads as kDuplicate. Keep the array size equal to the number of entries, since a spare
// entry would have an empty marker, which find matches in every message.
constexpr std::array<KnownError, 17> kKnownErrors{{
    {"ORA-00001", kDuplicate},
    {"ORA-01400", kRequired},
    {"ORA-01407", kRequired},
    {"ORA-02291", kParentMissing},
    {"ORA-02292", kHasChildren},
    {"ORA-00054", kLocked},
    {"ORA-00060", kLocked},
    {"ORA-01017", "Usuário ou senha inválidos!"},
    {"ORA-01031", "Usuário sem permissão para executar esta operação!"},
    {"ORA-12899", kTooLarge},
    {"ORA-01438", kTooLarge},
    {"ORA-01722", "Número inválido!"},
    {"ORA-03113", kConnectionLost},
    {"ORA-03114", kConnectionLost},
    {"UNIQUE constraint failed", kDuplicate},
    {"NOT NULL constraint failed", kRequired},
    {"database is locked", kLocked},
}};

// The casts matter for accented text, whose bytes can be negative as plain char, a value isspace
// does not accept.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The text of the first application error in the message, without the
// error stack that follows it on the next lines.
std::optional<std::string_view> applicationErrorText(std::string_view message) {
    for (std::size_t at = message.find("ORA-20"); at != std::string_view::npos; at = message.find("ORA-20", at + 1)) {
        // Skips "ORA-" so that the five digits come first: "ORA-20001: Saldo" leaves "20001:
        // Saldo", with the colon at index 5.
        std::string_view rest = message.substr(at + 4);
        if (rest.size() < 6 || rest[5] != ':') continue;
        if (!std::all_of(rest.begin(), rest.begin() + 5, [](unsigned char c) { return std::isdigit(c); })) continue;
        std::string_view text = rest.substr(6);
        // Cuts only at a line that starts with "ORA-", so an application text of several lines
        // stays whole.
        const std::size_t stack = text.find("\nORA-");
        if (stack != std::string_view::npos) text = text.substr(0, stack);
        return trim(text);
    }
    return std::nullopt;
}

}  // namespace

std::string userWording(std::string_view rawMessage) {
    const std::string_view message = trim(rawMessage);
    if (message.empty()) return "Ocorreu um erro inesperado.";
    // An application error with no text falls through to the table, then to the raw message, so
    // the user does not get an empty sentence.
    if (auto text = applicationErrorText(message); text && !text->empty()) return std::string(*text);
    for (const auto& known : kKnownErrors)
        if (message.find(known.marker) != std::string_view::npos) return std::string(known.wording);
    return std::string(message);
}

}  // namespace erp::packages
