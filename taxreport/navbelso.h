#pragma once
// Small helpers shared by the units of the online-reporting module.
#include <QString>

namespace navbelso {

// Upper-casing character by character, as the module's comparisons do (no letter turns
// into two, so positions found in the upper-cased text hold in the original).
QString Nagybetus(const QString& szoveg);
// Replaces the first occurrence of mit (without regard to case) by mire.
QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire,
                  Qt::CaseSensitivity kis = Qt::CaseSensitive);

// The visible text of a rich-text remark (paragraphs as line breaks, no formatting codes); a
// text that is not rich text is returned as it stands.
QString RTFSzovegbol(const QString& szoveg);

// Walks the elements of one name in order of appearance, in one pass over the text: the n-th
// step gives the text between the n-th start tag and the n-th end tag (empty when the end tag
// is missing or comes first), as reading with consuming gives it, without rewriting the text.
// The tag's namespace prefix is found once, as ReadTagFromStr finds it.
class ElemBejaro {
 public:
  ElemBejaro(const QString& szoveg, const QString& tag);
  // False when no further start tag follows.
  bool Kovetkezo(QString& tartalom);

 private:
  const QString& szoveg_;
  QString nyito_, zaro_;
  qsizetype nyitoPoz_ = 0, zaroPoz_ = 0;
};

}  // namespace navbelso
