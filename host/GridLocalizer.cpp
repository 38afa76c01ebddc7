/*
 * Keeps a translation file as two parallel lists, the section names and their key-to-text maps,
 * and answers lookups from the selected map. A load clears both the selection and the active flag,
 * so both have to be set again after it before any translation shows.
 */
#include "host/GridLocalizer.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

TcxLocalizer::TcxLocalizer(forms::Component* owner, std::string name) : forms::Component(owner, std::move(name)) {}

void TcxLocalizer::LoadFromFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read the translation file " + path);
    std::vector<std::string> languages;
    std::vector<std::map<std::string, std::string>> texts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages.push_back(line.mid(1, line.size() - 2).trimmed().toStdString());
            texts.emplace_back();
            continue;
        }
        const auto equals = line.indexOf('=');
        // An empty key is refused, and so is an entry before the first section, which would have
        // no map to go into.
        if (equals <= 0 || texts.empty())
            throw std::runtime_error("Translation file " + path + ", line " + std::to_string(number) +
                                     ": expected [language] or key=text");
        // Only the first equals sign separates: "A=b=c" stores "b=c" under "A". A key repeated
        // within a section keeps its last text.
        texts.back()[line.left(equals).trimmed().toStdString()] = line.mid(equals + 1).trimmed().toStdString();
    }
    // The members change only after the whole file was accepted, so a refused line leaves the
    // earlier languages in use. The old index is dropped because the new file may have fewer
    // sections.
    languages_ = std::move(languages);
    texts_ = std::move(texts);
    languageIndex_ = -1;
    active_ = false;
}

void TcxLocalizer::setLanguageIndex(int index) {
    if (index < 0 || index >= int(languages_.size()))
        throw std::out_of_range("The translation file has no language " + std::to_string(index));
    languageIndex_ = index;
}

std::string TcxLocalizer::text(const std::string& key, const std::string& builtIn) const {
    if (!active_ || languageIndex_ < 0) return builtIn;
    const auto& texts = texts_[std::size_t(languageIndex_)];
    const auto it = texts.find(key);
    return it == texts.end() ? builtIn : it->second;
}
