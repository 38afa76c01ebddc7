#pragma once
// The frame shared by the CNAB 400 return readers: checks the whole file before
// a slip is read (record lengths, the trailer at the end, the record types),
// then reads every detail record into a fresh slip.
#include "banking/cnab/CamposRetorno.h"
#include "banking/qzTituloList.h"

#include <QStringList>

#include <functional>

namespace banking {
class TqzCobranca;
}

namespace banking::cnab {

// Header fields that every slip of the file carries.
struct CabecalhoRetorno400 {
    QString CodigoBanco;   // 77-79
    QString NomeCedente;   // 47-76, trimmed
};

using PreencherTitulo400 = std::function<void(const LinhaRetorno&, const CabecalhoRetorno400&, TqzTitulo&)>;

// Checks the file's frame, reads the header's date (95-100) and the file number
// (ANumeroArquivo, its first position; five positions) into the collection,
// then each detail record ("1" at position 1) into a new slip with APreencher.
// The slips replace Titulos only once the whole file has been read.
void LerRetorno400(TqzCobranca& ACobranca, const QStringList& Retorno, int ANumeroArquivo,
                   const PreencherTitulo400& APreencher);

// Two-digit person code of a return ("01", "02", anything else).
TTipoInscricao TipoInscricao400(const QString& ACodigo);

}  // namespace banking::cnab
