// Saved check-box states per user and form: INI text in
// ORVEX.PREFERENCIA_USUARIO, written and read in memory.
#include "dbutil/U_Global_Library.h"

#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DataControls.h"

#include <functional>
#include <map>
#include <optional>

namespace {

// Every plain check box inside the container, at any depth, in order (a
// data-aware check box shows a field, not a preference).
void forEachCheckBox(forms::Control& container, const std::function<void(forms::CheckBox&)>& visit) {
    // Goes down into a child before visiting the child itself. Saving and loading share this walk,
    // but loading finds each box by name, so the order only shapes the saved text.
    for (forms::Control* child : container.controls()) {
        if (!child->controls().empty()) forEachCheckBox(*child, visit);
        auto* box = dynamic_cast<forms::CheckBox*>(child);
        if (box && !dynamic_cast<forms::DBCheckBox*>(child)) visit(*box);
    }
}

// Sections of an INI text, names and keys upper case; the value of a key
// repeated in a section is the first one.
using IniText = std::map<std::string, std::map<std::string, std::string>>;

// Reads line by line, with the last complete header as the current section. "[chkA]" followed by
// "Checked=True" gives ini["CHKA"]["CHECKED"] = "True": only names and keys are upper-cased, the
// value keeps its case. Blank lines, lines starting with ";", lines without "=" and entries before
// the first header are dropped.
IniText parseIni(const std::string& text) {
    IniText ini;
    // Points into the map; this is sound because adding entries to a std::map does not move the
    // existing ones.
    std::map<std::string, std::string>* section = nullptr;
    for (std::string line : db::splitLines(text)) {
        line = db::trimmed(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            const std::size_t end = line.find(']');
            if (end == std::string::npos) continue;
            // A header met a second time goes on filling the section it already has, since
            // operator[] creates one only when it is absent.
            section = &ini[db::upperCase(db::trimmed(line.substr(1, end - 1)))];
        } else if (section) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            // emplace leaves an existing key alone, which is what makes the first value win;
            // assigning through operator[] would make the last one win.
            section->emplace(db::upperCase(db::trimmed(line.substr(0, equals))), db::trimmed(line.substr(equals + 1)));
        }
    }
    return ini;
}

// "True"/"False" in any case, or a whole number (0 false); none otherwise.
std::optional<bool> booleanText(const std::string& text) {
    const std::string upper = db::upperCase(text);
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    if (upper.empty()) return std::nullopt;
    // Works on the digits without converting them, so a long number cannot overflow: "-1" gives
    // true, "000" gives false, and a lone sign or "1x" gives none.
    std::size_t start = upper[0] == '-' || upper[0] == '+' ? 1 : 0;
    if (start == upper.size()) return std::nullopt;
    bool zero = true;
    for (std::size_t i = start; i < upper.size(); ++i) {
        if (upper[i] < '0' || upper[i] > '9') return std::nullopt;
        zero = zero && upper[i] == '0';
    }
    return !zero;
}

}  // namespace

// Writes one section per check box and stores the whole text in place of the previous one, so
// boxes no longer in the group drop out of the saved preference.
void GravaPreferenciaUsuario(const std::string& form, forms::Control& grupo) {
    std::string ini;
    forEachCheckBox(grupo, [&](forms::CheckBox& box) {
        // The section and key names must match what CarregaPreferenciaUsuario looks up, and the
        // value must be one booleanText reads. A ticked chkA gives "[chkA]", then "Checked=True",
        // then a blank line.
        ini += "[" + box.name() + "]\r\nChecked=" + (box.checked() ? "True" : "False") + "\r\n\r\n";
    });
    db::Query query;
    query.setDatabaseName("Data_Base");
    // One PL/SQL block updates the row of this user and form and inserts it only when the update
    // touched none. USER is the database login of the session, so each login keeps its own rows.
    for (const char* line :
         {"BEGIN ", "  UPDATE ORVEX.PREFERENCIA_USUARIO P ", "     SET P.PREFERENCIA = :PREFERENCIA ",
          "   WHERE P.USERNAME = USER ", "     AND P.FORM = :FORM; ", "  IF SQL%ROWCOUNT = 0 THEN ",
          "    INSERT INTO ORVEX.PREFERENCIA_USUARIO ", "      (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) ",
          "    VALUES ", "      (ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA); ", "  END IF; ",
          "END; "})
        query.sql().add(line);
    query.paramByName("PREFERENCIA").setAsBlob(db::Blob{ini});
    query.paramByName("FORM").setAsString(form);
    query.execSQL();
}

void CarregaPreferenciaUsuario(const std::string& form, forms::Control& grupo) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    for (const char* line : {"SELECT P.PREFERENCIA ", "  FROM ORVEX.PREFERENCIA_USUARIO P ",
                             " WHERE P.USERNAME = USER ", "   AND P.FORM = :FORM "})
        query.sql().add(line);
    query.paramByName("FORM").setAsString(form);
    query.open();
    // Without a saved row the boxes keep the state they already have.
    if (query.isEmpty()) return;
    const db::Value saved = query.fieldByName("PREFERENCIA").value();
    // A blob's bytes are taken as they are; a value of another type goes through its text form.
    const std::string text =
        std::holds_alternative<db::Blob>(saved) ? std::get<db::Blob>(saved).bytes : db::toText(saved);
    const IniText ini = parseIni(text);
    // Each box is handled on its own: one without a section, without the key or with an unreadable
    // value stays as it is, while the others are still set.
    forEachCheckBox(grupo, [&](forms::CheckBox& box) {
        const auto section = ini.find(db::upperCase(box.name()));
        if (section == ini.end()) return;
        const auto key = section->second.find("CHECKED");
        if (key == section->second.end()) return;
        if (const std::optional<bool> checked = booleanText(key->second)) box.setChecked(*checked);
    });
}
