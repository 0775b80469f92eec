#pragma once
// Validation of XML documents against the tax authority's published schemas with xmllint.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The folder of the authority's published schemas: BRENVIK_NAV_SCHEMA_DIR, else shared/nav-osa
// beside the project's source tree; empty when the schemas are not there.
QString navSemaMappa();
// An entry schema of that folder (validate-data.xsd, validate-api.xsd, ...); empty without it.
QString navSema(const QString& belepo);
// Empty when xmllint accepts the document (against the schema, or only as well formed when
// the schema is empty), else its complaint.
QString xmllintHiba(const QByteArray& xml, const QString& sema);

}  // namespace testsupport
