// contractgen DESCRIPTION.json OUTPUT_DIR UNIT NAMESPACE FOLDER
// Writes the sources of one SOAP contract unit from its description. A fault
// in the description stops the build with a message naming the unit, the
// class and the property. Files whose content is unchanged are left alone.
#include "platform/soap/contractgen/Description.h"
#include "platform/soap/contractgen/Emit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: contractgen DESCRIPTION.json OUTPUT_DIR UNIT NAMESPACE FOLDER\n");
        return 2;
    }
    const QString descriptionPath = QString::fromLocal8Bit(argv[1]);
    const QString outputDir = QString::fromLocal8Bit(argv[2]);
    const QString unit = QString::fromLocal8Bit(argv[3]);
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "contractgen: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const contractgen::Description description = contractgen::parseDescription(file.readAll());
        if (description.unit != unit)
            throw contractgen::DescriptionError(
                QStringLiteral("Unit %1: the build names it %2").arg(description.unit, unit));
        const contractgen::EmitOptions options{QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]),
                                               QFileInfo(descriptionPath).fileName()};
        QDir().mkpath(outputDir);
        for (const auto& [name, content] : contractgen::emitSources(description, options)) {
            QFile out(outputDir + u'/' + name);
            if (out.open(QIODevice::ReadOnly) && out.readAll() == content) continue;
            out.close();
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size()) {
                std::fprintf(stderr, "contractgen: cannot write %s\n", qPrintable(out.fileName()));
                return 1;
            }
        }
    } catch (const contractgen::DescriptionError& e) {
        std::fprintf(stderr, "contractgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
