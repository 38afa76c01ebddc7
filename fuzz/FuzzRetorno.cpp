// The return-file readers: the input is written to a temporary file and read
// back by TqzCobranca::LerRetorno, which recognises the bank from the header;
// the same lines also go straight to each bank reader installed. A refusal
// of the file is an EqzCobranca; anything else escaping is a finding.
#include "banking/cnab/ArquivoLinhas.h"
#include "banking/cnab/ComponenteCobranca.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"
#include "banking/qzRegistroBancos.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const QString& returnFile() {
    static const QString path =
        QDir::tempPath() + QStringLiteral("/fuzz_retorno_%1.ret").arg(static_cast<qint64>(getpid()));
    return path;
}

bool writeFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    banking::cnab::RegistrarComponenteCobranca();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (writeFile(returnFile(), data, size)) {
        banking::TqzCobranca cobranca;
        cobranca.NomeArquivo = returnFile();
        try {
            (void)cobranca.LerRetorno();
            (void)cobranca.GerarRelatorio();
        } catch (const banking::EqzCobranca&) {}
    }

    const QStringList lines = banking::cnab::DividirLinhas(
        banking::cnab::DecodificarTexto(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    for (const QString& code : {QStringLiteral("104"), QStringLiteral("341"), QStringLiteral("653")}) {
        banking::TqzCobranca cobranca;
        QStringList copy = lines;
        try {
            (void)banking::CriarClasseBanco(QStringLiteral("TqzBanco") + code)->LerRetorno(cobranca, copy);
        } catch (const banking::EqzCobranca&) {}
    }
    return 0;
}
