#pragma once
// Validation of XML documents against the tax authority's published schemas with xmllint.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The entry schema of the published schemas (validate-data.xsd, validate-api.xsd, ...) in the
// folder BRENVIK_NAV_SCHEMA_DIR, else in shared/nav-osa beside the project's source tree.
QString navSema(const QString& belepo);
// Empty when xmllint accepts the document (against the schema, or only as well formed when
// the schema is empty), else its complaint.
QString xmllintHiba(const QByteArray& xml, const QString& sema);

}  // namespace testsupport
