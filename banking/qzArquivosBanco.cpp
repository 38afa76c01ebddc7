/*
 * Keeps one process-wide table from bank code to file layouts, with a mutex around each insertion
 * and lookup.
 */
#include "banking/qzArquivosBanco.h"

#include <map>
#include <mutex>

namespace banking {

namespace {

struct Tabela {
    std::mutex trava;
    std::map<QString, TqzArquivosBanco> arquivos;
};

Tabela& TabelaArquivos() {
    // Built at first use, so registration works even from another file's static initialiser.
    static Tabela tabela;
    return tabela;
}

}  // namespace

void RegistrarArquivosBanco(const QString& codigo, TqzArquivosBanco arquivos) {
    Tabela& t = TabelaArquivos();
    std::lock_guard lock(t.trava);
    t.arquivos[codigo] = std::move(arquivos);
}

const TqzArquivosBanco* ArquivosBanco(const QString& codigo) {
    Tabela& t = TabelaArquivos();
    std::lock_guard lock(t.trava);
    const auto it = t.arquivos.find(codigo);
    // The pointer outlives the lock because std::map does not move its entries when others are
    // added.
    return it == t.arquivos.end() ? nullptr : &it->second;
}

}  // namespace banking
