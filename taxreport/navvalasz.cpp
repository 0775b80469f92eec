// Reading the tax authority's answers: a tolerant element reader, the explanations of the
// error codes and the result text of each operation's answer.
#include "core/common.h"
#include "platform/crypto/crypto.h"
#include "taxreport/fejlesztoiadatok.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"

using navbelso::ElemBejaro;
using navbelso::ElsoCsere;
using navbelso::Nagybetus;

namespace {

// Turns the raw XML answers of the NAV Online számla service into short strings for the rest of
// the program. HibaSzoveg explains an error answer, while ValaszErtelmezes picks the reading by
// operation name and hands back an id, a token, or a "state|text" string. Both rest on
// ReadTagFromStr, which searches plain text and takes the first match, so code that needs a nested
// value first cuts out the enclosing block and then reads inside it. ValaszErtelmezes also depends
// on two members that have to be in place before the call: CsereKulcs for decoding a token, and
// FeladasiKorSzamla, which may be null, for comparing the answer with an invoice.
const QString CRLF = QStringLiteral("\r\n");

// Entities resolved, as the values of the answer are shown and stored.
QString unescape(const QString& s) { return UTF8bolAnsi(s.toUtf8()); }

// A failed decode and an empty input both end as an empty string, so callers test only isEmpty().
QString base64Szoveg(const QString& s) {
  const auto b = crypto::base64Decode(s.toLatin1());
  return b ? QString::fromUtf8(*b) : QString();
}

// Characters with codes up to 32 removed from both ends.
QString vezerloNelkul(const QString& s) {
  // The range is half open: eleje is the first kept character and vege is one past the last. Text
  // made only of such characters ends with eleje == vege and gives an empty string.
  qsizetype eleje = 0;
  qsizetype vege = s.size();
  while (eleje < vege && s.at(eleje).unicode() <= 32) ++eleje;
  while (vege > eleje && s.at(vege - 1).unicode() <= 32) --vege;
  return s.mid(eleje, vege - eleje);
}

// Case is ignored, so "error" and "ERROR" count as the same status word.
bool egyenlo(const QString& a, const char16_t* b) { return a.compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0; }

// The comparison uses the upper-cased copy, but the fallback shows the code as it was received, so
// an unknown or even an empty code still produces a "Hibakód: " text.
QString hibakodSzoveg(const QString& kod) {
  const QString k = Nagybetus(kod);
  if (k == u"INVALID_TIMESTAMP")
    return QStringLiteral(
        "A kommunikáció nem sikerült, mert a számítógép rendszerideje el van állítva! Állítsa be a számítógépen a "
        "valóságnak megfelelő napot és időt!");
  if (k == u"INVALID_REQUEST")
    return QStringLiteral("A kommunikáció nem sikerült, feltehetően a vírusírtó tűzfala blokkolja a kapcsolódást!");
  if (k == u"INVALID_SECURITY_USER")
    return QStringLiteral(
               "A NAV Online számla rendszerben megadott technikai felhasználó neve és/vagy jelszava nem egyezik a "
               "Oskavel programban megadott felhasználónévvel és/vagy jelszóval!") +
           QStringLiteral("\r\r") + QStringLiteral("Feltétlen ellenőrizze, hogy a NAV ÉLES rendszerben") +
           QStringLiteral(" (") + QStringLiteral(BRENVIK_NAV_PORTAL_ELES) + QStringLiteral(")") +
           QStringLiteral(" regisztrált-e, mivel a NAV TESZT rendszerben") + QStringLiteral(" (") +
           QStringLiteral(BRENVIK_NAV_PORTAL_TESZT) + QStringLiteral(")") +
           QStringLiteral(" létrehozott felhasználóval nem lehet bejelentkezni az ÉLES rendszerbe!");
  if (k == u"INVALID_CUSTOMER")
    return QStringLiteral(
        "A számla kiállító adószáma nem létezik vagy a státusza nem engedi a számlaműveletek végzését (pl. "
        "felfüggesztett adószám)!");
  if (k == u"INVALID_USER_RELATION")
    return QStringLiteral(
        "A számla kiállító adószámához nem tartozik a megadott login névvel technikai felhasználó vagy a felhasználó "
        "státusza már nem engedélyezi a művelet elvégzését.");
  if (k == u"FORBIDDEN")
    return QStringLiteral(
        "A megadott technikai felhasználói fiók nem jogosult erre a műveletre!\r\nLépje be a NAV Online Számla "
        "felületre és a technikai felhasználó jogosultságainál engedélyezze a számlák kezelését és lekérdezését!");
  if (k == u"REQUEST_ID_NOT_UNIQUE")
    return QStringLiteral(
        "A kérésben szereplő adószámra a megadott requestId-t már felhasználták. Az egyediség miatt új id megadása "
        "szükséges. Ismételje meg a számla feladását!");
  if (k == u"INVALID_EXCHANGE_TOKEN")
    return QStringLiteral("A kérésben szereplő adatszolgáltatási token érvénytelen vagy lejárt!");
  if (k == u"INVALID_REQUEST_SIGNATURE") return QStringLiteral("A beállításoknál megadott XML aláírókulcs érvénytelen!");
  if (k == u"REQUEST_VERSION_NOT_ALLOWED" || k == u"STATUS_QUERY_NOT_ALLOWED")
    return QStringLiteral(
        "Régi - már nem támogatott - programverzióval próbál csatlakozni a NAV szerveréhez! Frissítse a programot!");
  if (k == u"MAINTANCE_MODE" || k == u"OPERATION_FAILED")
    return QStringLiteral("A NAV Online számla rendszer jelenleg nem elérhető, próbálja később!");
  return QStringLiteral("Hibakód: ") + kod;
}

// Returns an empty string for a code without an explanation. That is a normal result: uzenetSzoveg
// simply appends nothing and still prints the message and the code itself.
QString uzenetkodMagyarazat(const QString& kod) {
  const QString k = Nagybetus(kod);
  if (k == u"SUPPLIER_TAX_NUMBER_MISMATCH")
    return QStringLiteral("A számlakiállító adószáma eltér a Beállítások\\Céges címadatoknál megadott adószámtól!");
  if (k == u"INVOICE_NUMBER_NOT_UNIQUE")
    return QStringLiteral("Ezen a bizonylatszámon már szerepel feladott számla a NAV nyilvántartásban!");
  if (k == u"INVALID_INVOICE_REFERENCE")
    return QStringLiteral("Hibás a számla hivatkozás módosítás vagy érvénytelenítés esetén!");
  if (k == u"INVALID_ANNULMENT_REFERENCE") return QStringLiteral("Hibás a számla hivatkozás technikai érvénytelenítés esetén!");
  if (k == u"CUSTOMER_NOT_ASSIGNED")
    return QStringLiteral(
               "Az adatszolgáltatást teljesítő technikai felhasználót a bejelentő elsődleges felhasználója egy bizonyos "
               "vevői körre korlátozta") +
           QStringLiteral(
               ", így a technikai felhasználó csak a korlátozásban szereplő vevők nevére (adószámára) állíthat ki "
               "számlát. A korlátozás feloldásához lépjen be a NAV Online számla felületre, ") +
           QStringLiteral(
               "majd ezt követően a Oskavel program Egyéb gomján keresztül kísérelje meg újra beküldeni a számlát!");
  if (k == u"REQUEST_VERSION_REFERENCE_ERROR")
    return QStringLiteral(
        "Régi - már nem támogatott - programverzióval próbál csatlakozni a NAV szerveréhez! Frissítse a programot!");
  if (k == u"INVALID_VAT_DATA") return QStringLiteral("Nem megfelelő ÁFA kulccsal állította ki a számlát!");
  if (k == u"SUPPLIER_CUSTOMER_MATCH_NAME") return QStringLiteral("Az eladó és a vevő neve azonos!");
  if (k == u"INCORRECT_CITY_ZIP_CODE_SUPPLIER")
    return QStringLiteral("Elgépelés lehet az eladó irányítószámában, helységnevében!");
  if (k == u"INCORRECT_CITY_ZIP_CODE_CUSTOMER")
    return QStringLiteral("Elgépelés lehet a vevő irányítószámában, helységnevében!");
  if (k == u"INCORRECT_HEAD_DATA_CUSTOMER_TAX_NUMBER") return QStringLiteral("Ellenőrizze a számlán a vevő adószámát!");
  return QString();
}

// The message text of a processing state: technical, then business validation messages.
QString uzenetSzoveg(const QString& valasz) {
  // Stays empty if the answer holds neither kind of message, which leaves the caller with just the
  // state and the "|".
  QString m;
  QString elem;
  // Every message, an empty one too; one pass over the answer for each kind.
  for (ElemBejaro t(valasz, QStringLiteral("<technicalValidationMessages>")); t.Kovetkezo(elem);) {
    // Each technical item starts with a heading line: "XML hiba: " for ERROR, "Üzenet: " for WARN,
    // otherwise the result code itself. Message and error code follow on their own lines if
    // present.
    const QString kod = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<validationResultCode>"));
    if (egyenlo(kod, u"ERROR"))
      m += QStringLiteral("XML hiba: ");
    else if (egyenlo(kod, u"WARN"))
      m += QStringLiteral("Üzenet: ");
    else
      m += kod + QStringLiteral(": ");
    m += CRLF;
    const QString uzenet = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<message>"));
    if (!uzenet.isEmpty()) m += unescape(uzenet) + CRLF;
    const QString hibakod = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<validationErrorCode>"));
    if (!hibakod.isEmpty()) m += QStringLiteral("Hibakód: ") + hibakod + CRLF;
  }
  // A WARN item with code INVALID_VAT_DATA, message X and no pointer becomes "Üzenet: ", the ÁFA
  // explanation, a blank line, "Eredeti NAV üzenet: X", a blank line, "Üzenetkód:" and the code,
  // each on its own line.
  for (ElemBejaro b(valasz, QStringLiteral("<businessValidationMessages>")); b.Kovetkezo(elem);) {
    const QString kod = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<validationResultCode>"));
    // Any other result code gets no heading here. For INFO the error code placed before the
    // message takes that role.
    if (egyenlo(kod, u"ERROR"))
      m += QStringLiteral("Hiba: ") + CRLF;
    else if (egyenlo(kod, u"WARN"))
      m += QStringLiteral("Üzenet: ") + CRLF;
    QString e = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<validationErrorCode>"));
    const bool info = kod == QStringLiteral("INFO");
    // This one notice, about a missing supplier bank account, is dropped completely when it is
    // only INFO. Clearing e makes the explanation lookup return nothing and also suppresses the
    // "Üzenetkód:" part at the end, so the item adds no text at all. With ERROR or WARN the same
    // code is shown.
    const bool nemitott = info && Nagybetus(e) == QStringLiteral("INCORRECT_HEAD_DATA_SUPPLIER_BANKACCOUNT_MISSING");
    if (nemitott) e.clear();
    m += uzenetkodMagyarazat(e);
    if (!nemitott) {
      const QString uzenet = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<message>"));
      if (!uzenet.isEmpty()) {
        // An INFO message follows its code directly; for the others the explanation has already
        // been written, so the service's own wording is set apart by a blank line.
        if (info)
          m += e + QStringLiteral(": ") + CRLF + unescape(uzenet);
        else
          m += CRLF + CRLF + QStringLiteral("Eredeti NAV üzenet: ") + unescape(uzenet);
      }
      // The three details are read from the pointer block and not from elem, so an equally named
      // element elsewhere in the message cannot be picked up.
      const QString mutato = TNavUnit::ReadTagFromStr(elem, QStringLiteral("<pointer>"));
      if (!mutato.isEmpty()) {
        const QString tag = TNavUnit::ReadTagFromStr(mutato, QStringLiteral("<tag>"));
        const QString ertek = TNavUnit::ReadTagFromStr(mutato, QStringLiteral("<value>"));
        const QString sor = TNavUnit::ReadTagFromStr(mutato, QStringLiteral("<line>"));
        if (!tag.isEmpty()) m += CRLF + CRLF + QStringLiteral("Hivatkozás: ") + unescape(tag);
        if (!ertek.isEmpty()) m += QStringLiteral(", érték: ") + unescape(ertek);
        if (!sor.isEmpty()) m += QStringLiteral(", sor: ") + sor;
      }
      m += CRLF;
    }
    // The raw code closes the item even when an explanation was found, so it can be quoted or
    // looked up.
    if (!e.isEmpty()) m += CRLF + QStringLiteral("Üzenetkód:") + CRLF + e + CRLF;
  }
  return m;
}

// Prefers the short name and falls back to the full one if the short name is blank, then shortens
// the company form. "ABC KFT", "ABC KFT." and "ABC KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG" all end as "ABC
// Kft.".
QString adozoNev(const QString& valasz) {
  QString n = unescape(TNavUnit::ReadTagFromStr(valasz, QStringLiteral("<taxpayerShortName>")));
  if (n.trimmed().isEmpty()) n = unescape(TNavUnit::ReadTagFromStr(valasz, QStringLiteral("<taxpayerName>")));
  n.replace(QStringLiteral("  "), QStringLiteral(" "));
  // One company form: the abbreviation without a dot, the upper-case dotted spelling to look for,
  // the text that replaces a long form, and the long spellings, among them variants with differing
  // accents.
  struct Forma {
    const char16_t* forma;
    const char16_t* rovid;  // " KFT." form
    const char16_t* csere;
    std::initializer_list<const char16_t*> hosszu;
  };
  // The inner lists stay valid because their backing arrays live as long as this static array. A
  // list stored later by assignment from a temporary would not have that guarantee.
  static const Forma formak[] = {
      {u"Kft", u" KFT.", u"Kft.",
       {u"KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG", u"KORLÁTOLT FELELŐSSÉGÜ TÁRSASÁG", u"KORLÁTOLT FELELÖSSÉGÜ TÁRSASÁG",
        u"KORL. FEL. TÁRS.", u"KORL.FEL.TÁRS."}},
      {u"Bt", u" BT.", u"Bt.", {u"BETÉTI TÁRSASÁG", u"BETÉTI TÁRSASÉG"}},
      {u"Nyrt", u" NYRT.", u"Nyrt.", {u"NYILVÁNOSAN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG"}},
      {u"Zrt", u" ZRT.", u"Zrt.", {u"ZÁRTKÖRŰEN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG"}},
      {u"Kkt", u" KKT.", u"KKt.", {u"KÖZKERESETI TÁRSASÁG"}},
  };
  for (const Forma& f : formak) {
    const QString forma = QString::fromUtf16(f.forma);
    // CegformaReplace deals with an undotted abbreviation at the very end of the name; the next
    // step deals with the dotted one, and the loop after it with the written-out forms.
    n = TNavUnit::CegformaReplace(n, forma);
    n = ElsoCsere(n, QString::fromUtf16(f.rovid), QStringLiteral(" ") + forma + QStringLiteral("."));
    for (const char16_t* h : f.hosszu) n = ElsoCsere(n, QString::fromUtf16(h), QString::fromUtf16(f.csere));
  }
  n = ElsoCsere(n, QStringLiteral("EGYÉNI CÉG"), QStringLiteral("e.c."));
  n = ElsoCsere(n, QStringLiteral("ÁLTAL KÉPVISELT CSOPORTOS ÁFA"), QString());
  // Removing the group phrase can leave a space at the end, so the trim has to come before " e.v."
  // is added with its own leading space.
  n = n.trimmed();
  if (egyenlo(TNavUnit::ReadTagFromStr(valasz, QStringLiteral("<incorporation>")), u"SELF_EMPLOYED"))
    n += QStringLiteral(" e.v.");
  return n;
}

// The address parts handed from adozoCim to AdozoAdatok. If no headquarters address was found,
// only orszag is filled and the other three stay empty.
struct AdozoCim {
  QString orszag, irsz, varos, cim;
};

// Builds the street line from one address item. Street FŐ, category UTCA, number 12, floor 2 and
// door 3 first give "FŐ UTCA 12. 2. em.3."; the replacements at the end then put a space after
// each dot, merge double spaces and shorten the category, giving "FŐ U. 12. 2. em. 3.".
QString utcaCim(const QString& tetel) {
  auto elem = [&](const char16_t* nev) { return unescape(TNavUnit::ReadTagFromStr(tetel, QString::fromUtf16(nev))); };
  QString s = elem(u"<streetName>");
  const QString kategoria = elem(u"<publicPlaceCategory>");
  // Read before the branch because the lot number is appended in both cases, also when the
  // category is N/A.
  const QString helyrajzi = elem(u"<lotNumber>").trimmed();
  // With category N/A the number, building, staircase, floor and door are not used; the street
  // name stands alone and gets a closing dot only if it ends in a digit.
  if (Nagybetus(kategoria) != QStringLiteral("N/A")) {
    // A category consisting of a single dot is left out, as it would only add a stray " ." to the
    // street name.
    if (kategoria != QStringLiteral(".")) s += u' ' + kategoria;
    const QString hazszam = elem(u"<number>").trimmed();
    const QString epulet = elem(u"<building>").trimmed();
    const QString lepcsohaz = elem(u"<staircase>").trimmed();
    const QString emelet = elem(u"<floor>").trimmed();
    const QString ajto = elem(u"<door>").trimmed();
    // Number 12 with building B gives "12/B.", number 12 alone gives "12.", and building B without
    // a number gives "B ép.". The endsWith tests avoid doubling a dot that is already in the data.
    if (!hazszam.isEmpty()) {
      s += u' ' + hazszam;
      if (!epulet.isEmpty()) {
        s += u'/' + epulet;
        if (!epulet.endsWith('.')) s += u'.';
      } else if (!hazszam.endsWith('.')) {
        s += u'.';
      }
    } else if (!epulet.isEmpty()) {
      s += u' ' + epulet + QStringLiteral(" ép.");
    }
    if (!lepcsohaz.isEmpty()) {
      s += u' ' + lepcsohaz;
      static const QStringList jelolesek{QStringLiteral("LÉPCSŐHÁZ"), QStringLiteral("LHÁZ"), QStringLiteral("LPH"),
                                         QStringLiteral("LCSH"),      QStringLiteral("LH"),   QStringLiteral("LP")};
      // "lh." is added only if the value does not name the staircase itself: "A" becomes "A lh.",
      // while "2 LPH" is kept as it is.
      bool van = false;
      for (const QString& j : jelolesek) van = van || lepcsohaz.contains(j);
      if (!van) s += QStringLiteral(" lh.");
    }
    if (!emelet.isEmpty()) {
      s += u' ' + emelet;
      // A floor containing a digit is written as "2. em."; one without, such as FSZT, is kept as a
      // plain word with no dot.
      bool szamjegy = false;
      for (QChar c : emelet) szamjegy = szamjegy || c.isDigit();
      if (szamjegy) {
        if (!emelet.endsWith('.')) s += u'.';
        s += QStringLiteral(" em.");
      }
    }
    if (!ajto.isEmpty()) {
      // The separator depends on what precedes the door. After "2. em." it is attached directly,
      // since the later dot replacement supplies the space; after a plain word a slash is used, so
      // FSZT and 3 give "FSZT/3.".
      if (emelet.isEmpty())
        s += u' ' + ajto;
      else if (!s.endsWith('.'))
        s += u'/' + ajto;
      else
        s += ajto;
      if (!ajto.endsWith('.')) s += u'.';
    }
  } else if (!s.isEmpty() && s.back().isDigit()) {
    s += u'.';
  }
  if (!helyrajzi.isEmpty()) s += u' ' + helyrajzi + QStringLiteral(" HRSZ.");
  // The order matters: spacing out the dots creates double spaces where one already followed, and
  // the next line merges them.
  s.replace(QStringLiteral("."), QStringLiteral(". "));
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  // The surrounding spaces in the pattern keep the letters inside a longer word untouched. They
  // also mean that a category at the very end of the line, with nothing after it, is not
  // shortened.
  s = ElsoCsere(s, QStringLiteral(" U "), QStringLiteral(" U. "), Qt::CaseInsensitive);
  s = ElsoCsere(s, QStringLiteral(" UTCA "), QStringLiteral(" U. "), Qt::CaseInsensitive);
  return s.trimmed();
}

// Looks at the first address item only, and uses it just when its type is HQ. Otherwise the
// country comes from GetCountryFromISO called with an empty code.
AdozoCim adozoCim(const QString& valasz) {
  AdozoCim c;
  const QString tetel = TNavUnit::ReadTagFromStr(valasz, QStringLiteral("<taxpayerAddressItem>"));
  if (!egyenlo(TNavUnit::ReadTagFromStr(tetel, QStringLiteral("<taxpayerAddressType>")), u"HQ")) {
    c.orszag = TNavUnit::GetCountryFromISO(QString());
    return c;
  }
  c.orszag = TNavUnit::GetCountryFromISO(unescape(TNavUnit::ReadTagFromStr(tetel, QStringLiteral("<countryCode>"))));
  c.irsz = unescape(TNavUnit::ReadTagFromStr(tetel, QStringLiteral("<postalCode>")));
  c.varos = unescape(TNavUnit::ReadTagFromStr(tetel, QStringLiteral("<city>")));
  // The first eight letters decide, so a city given with a district, such as "Budapest V.", is
  // reduced to "BUDAPEST".
  if (Nagybetus(c.varos.left(8)) == QStringLiteral("BUDAPEST")) c.varos = QStringLiteral("BUDAPEST");
  c.cim = utcaCim(tetel);
  return c;
}

// The ids of a transaction list, each followed by ";", up to the first empty one.
QString tranzakcioLista(const QString& valasz) {
  QString ki, id;
  for (ElemBejaro b(valasz, QStringLiteral("<transactionId>")); b.Kovetkezo(id) && !id.isEmpty();) ki += id + u';';
  return ki;
}

}  // namespace

// ---- element readers ----------------------------------------------------------------------------

QString TNavUnit::NameSpaceDetektalas(const QString& szoveg, const QString& tag) {
  // Finds how the tag is really written in the text. Looking for <errorCode> in
  // "<ns2:errorCode>X", it searches for ":errorCode>", steps back to the nearest "<" and returns
  // "<ns2:errorCode>". A tag that already has a prefix is returned unchecked, so the caller must
  // still cope with it being absent.
  if (tag.contains(':') || szoveg.contains(tag, Qt::CaseInsensitive)) return tag;
  const QString keresett = ':' + tag.mid(1);
  const qsizetype i = szoveg.indexOf(keresett, 0, Qt::CaseInsensitive);
  if (i < 0) return QString();
  const qsizetype nyito = szoveg.lastIndexOf('<', i);
  if (nyito < 0) return QString();
  return szoveg.mid(nyito, i + keresett.size() - nyito);
}

// Returns the text between the first opening tag and the first closing tag, ignoring case: in
// "<a>12</a>" the opening is at 0 and the closing at 5, so two characters from position 3 are
// taken. A missing element and an empty one both read as empty. The tag must match up to its ">",
// so an opening tag with attributes is not found. Entities and inner elements are left as they
// are, which lets callers read again inside the result.
QString TNavUnit::ReadTagFromStr(const QString& szoveg, const QString& tag) {
  const QString t = NameSpaceDetektalas(szoveg, tag);
  if (t.isEmpty()) return QString();
  const QString zaro = ElsoCsere(t, QStringLiteral("<"), QStringLiteral("</"));
  const qsizetype i = szoveg.indexOf(t, 0, Qt::CaseInsensitive);
  const qsizetype k = szoveg.indexOf(zaro, 0, Qt::CaseInsensitive);
  if (i < 0 || k < 0 || k < i + t.size()) return QString();
  return szoveg.mid(i + t.size(), k - i - t.size());
}

// With fogyaszt set, szoveg is modified: the tags just read become "<>" and "</>" while the value
// stays in place, so a repeated call moves on. "<a>1</a><a>2</a>" gives 1 and leaves
// "<>1</><a>2</a>".
QString TNavUnit::ReadTagFromStrExtended(QString& szoveg, const QString& tag, bool fogyaszt) {
  const QString t = NameSpaceDetektalas(szoveg, tag);
  if (t.isEmpty()) return QString();
  const QString ertek = ReadTagFromStr(szoveg, t);
  if (fogyaszt) {
    szoveg = ElsoCsere(szoveg, t, QStringLiteral("<>"), Qt::CaseInsensitive);
    szoveg = ElsoCsere(szoveg, ElsoCsere(t, QStringLiteral("<"), QStringLiteral("</")), QStringLiteral("</>"),
                       Qt::CaseInsensitive);
  }
  return ertek;
}

// ---- error answers ------------------------------------------------------------------------------

QString TNavUnit::HibaSzoveg(const QString& valasz) {
  // An answer without funcCode ERROR, for instance an empty one or a page from some other server,
  // gets the general text, because its error code could not be relied on.
  if (!egyenlo(ReadTagFromStr(valasz, QStringLiteral("<funcCode>")), u"ERROR"))
    return QStringLiteral("Általános kommunikációs hiba");
  return hibakodSzoveg(ReadTagFromStr(valasz, QStringLiteral("<errorCode>")));
}

// ---- successful answers -----------------------------------------------------------------------------

QString TNavUnit::ValaszErtelmezes(const QString& muvelet, const QString& adat, const QString& jelolo,
                                   const QString& valasz) const {
  // The meaning of the returned string depends on the operation, and an empty one generally stands
  // for no usable result or a failed comparison.
  const QString m = Nagybetus(muvelet);
  if (m == u"MANAGEINVOICE" || m == u"MANAGEANNULMENT") return ReadTagFromStr(valasz, QStringLiteral("<transactionId>"));
  if (m == u"QUERYTAXPAYER") return AdozoAdatok(valasz);
  if (m == u"QUERYTRANSACTIONSTATUS") {
    // Only the part of adat before the colon is examined. Without a colon, or with another word
    // before it, the answer is treated as an ordinary state query.
    const qsizetype kettospont = adat.indexOf(':');
    if (kettospont >= 0 && egyenlo(adat.left(kettospont), u"RETURNORIGINALREQUEST")) {
      const QString eredeti = base64Szoveg(ReadTagFromStr(valasz, QStringLiteral("<originalRequest>")));
      // An undecodable request and a missing invoice end the same way, since there is nothing to
      // compare. The check must stay ahead of the dereferences below.
      if (eredeti.isEmpty() || !FeladasiKorSzamla) return QString();
      if (FeladasiKorSzamla->Ervenytelenites)
        return BekuldottErvenytelenitesEllenorzesOk(eredeti, *FeladasiKorSzamla) ? QStringLiteral("1") : QString();
      return BekuldottSzamlaEllenorzesOk(eredeti, *FeladasiKorSzamla) ? QStringLiteral("1") : QString();
    }
    return FeldolgozasiAllapot(valasz);
  }
  if (m == u"QUERYINVOICEDATA") {
    if (!egyenlo(jelolo, u"GETTRANSID")) return QString();
    const QString tid = ReadTagFromStr(valasz, QStringLiteral("<transactionId>"));
    // Without an invoice the caller learns only whether a transaction id exists, as "1" or "0".
    // With an invoice the id itself is returned, and only if the invoice data in the answer
    // matches.
    if (!FeladasiKorSzamla) return tid.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    if (tid.isEmpty()) return QString();
    const QString szamla = base64Szoveg(ReadTagFromStr(valasz, QStringLiteral("<invoiceData>")));
    return BekuldottSzamlaEllenorzesOk(szamla, *FeladasiKorSzamla) ? tid : QString();
  }
  if (m == u"QUERYTRANSACTIONLIST") {
    if (!FeladasiKorSzamla || ReadTagFromStr(valasz, QStringLiteral("<transactionId>")).isEmpty()) return QString();
    return tranzakcioLista(valasz);
  }
  // tokenExchange, and every name the module does not know.
  const QString token = ReadTagFromStr(valasz, QStringLiteral("<encodedExchangeToken>"));
  if (token.isEmpty()) return QString();
  // Control characters and spaces around the decoded token are removed so that they do not become
  // part of its value.
  return vezerloNelkul(DecodeToken(token, CsereKulcs));
}

QString TNavUnit::FeldolgozasiAllapot(const QString& valasz) {
  // The annulment state is tested first and, if present, decides the result alone; the invoice
  // state is then not looked at.
  const QString ervenytelenites = Nagybetus(ReadTagFromStr(valasz, QStringLiteral("<annulmentVerificationStatus>")));
  if (!ervenytelenites.isEmpty()) {
    if (ervenytelenites == u"VERIFICATION_PENDING")
      return ervenytelenites + QStringLiteral("|A technikai érvénytelenítés elfogadásra vár!");
    if (ervenytelenites == u"VERIFICATION_REJECTED")
      return ervenytelenites + QStringLiteral("|A technikai érvénytelenítést a felhasználó elutasította!");
    if (ervenytelenites == u"VERIFICATION_DONE")
      return ervenytelenites + QStringLiteral("|A technikai érvénytelenítés elfogadásra került!");
    return ervenytelenites + QStringLiteral("|A technikai érvénytelenítés nem ellenőrizhető!");
  }
  const QString allapot = Nagybetus(ReadTagFromStr(valasz, QStringLiteral("<invoiceStatus>")));
  // The "|" is appended even if the state is empty, so the result can always be split there.
  // Messages are added only for ABORTED and DONE; any other state ends right after the "|".
  QString r = allapot + u'|';
  if (allapot == u"ABORTED" || allapot == u"DONE") r += uzenetSzoveg(valasz);
  return r;
}

QString TNavUnit::AdozoAdatok(const QString& valasz) {
  // The part before "|" tells the outcome: "-1" if the validity is missing, "0" if it is false,
  // "1" if it is true, followed by the data in simple tags. Any other validity value leaves the
  // result empty.
  const QString ervenyes = Nagybetus(ReadTagFromStr(valasz, QStringLiteral("<taxpayerValidity>")));
  QString r;
  if (ervenyes.isEmpty()) {
    r = QStringLiteral("-1|");
  } else if (ervenyes == u"FALSE") {
    r = QStringLiteral("0|");
  } else if (ervenyes == u"TRUE") {
    const AdozoCim c = adozoCim(valasz);
    r = QStringLiteral("1|") + QStringLiteral("<vatcode>") +
        unescape(ReadTagFromStr(valasz, QStringLiteral("<vatCode>"))) + QStringLiteral("</vatcode>") +
        QStringLiteral("<countycode>") + unescape(ReadTagFromStr(valasz, QStringLiteral("<countyCode>"))) +
        QStringLiteral("</countycode>") + QStringLiteral("<nev>") + adozoNev(valasz) + QStringLiteral("</nev>") +
        QStringLiteral("<orszag>") + c.orszag + QStringLiteral("</orszag>") + QStringLiteral("<irsz>") + c.irsz +
        QStringLiteral("</irsz>") + QStringLiteral("<varos>") + c.varos + QStringLiteral("</varos>") +
        QStringLiteral("<cim>") + c.cim + QStringLiteral("</cim>");
  }
  // A reported outage of the endpoint is turned into an empty result, so it is not mistaken for
  // "-1|", an answer that merely lacks the validity. A "0|" or "1|" result is never cleared.
  if ((r.isEmpty() || r == u"-1|") && !ReadTagFromStr(valasz, QStringLiteral("<message>")).isEmpty() &&
      valasz.contains(QStringLiteral("the endpoint is currently down"), Qt::CaseInsensitive))
    r.clear();
  return r;
}

QString TNavUnit::CegformaReplace(const QString& nev, const QString& forma) {
  // The name must end in a space and the upper-case form. The space survives because only
  // forma.size() characters are cut: "ABC KFT" loses three, then "Kft" and the dot are added.
  if (!nev.endsWith(u' ' + forma.toUpper())) return nev;
  return nev.chopped(forma.size()) + forma + u'.';
}

// Decides whether the submitted XML describes the same invoice: number, issue date, delivery date
// and gross amount all have to agree, and the file hash too where it can be compared.
bool TNavUnit::BekuldottSzamlaEllenorzesOk(const QString& xml, const BekuldottSzamla& szamla) {
  if (xml.isEmpty()) return false;
  const QString fajl = szamla.ESZAMLAFILE.trimmed();
  // ELECTRONIC and EDI-INVOICE are markers in this field and not file names, so no hash is
  // calculated for them. An XML without a hash is not rejected either; the remaining checks
  // decide.
  if (!fajl.isEmpty() && fajl != u"ELECTRONIC" && fajl != u"EDI-INVOICE") {
    const QString hash = ReadTagFromStr(xml, QStringLiteral("<electronicInvoiceHash>"));
    if (!hash.isEmpty() && hash.compare(GetHashFromEszamlafilename(szamla.ESZAMLAFILE), Qt::CaseInsensitive) != 0)
      return false;
  }
  if (ReadTagFromStr(xml, QStringLiteral("<invoiceNumber>")).compare(szamla.SZAMLASZAM, Qt::CaseInsensitive) != 0)
    return false;
  if (ReadTagFromStr(xml, QStringLiteral("<invoiceIssueDate>")) != ISODatum(szamla.KELT)) return false;
  if (ReadTagFromStr(xml, QStringLiteral("<invoiceDeliveryDate>")) != ISODatum(szamla.TELJESITES)) return false;
  const double brutto = SzovegbolSzam(ReadTagFromStr(xml, QStringLiteral("<invoiceGrossAmount>")));
  // Compared as whole hundredths, because two doubles for the same amount may differ in their last
  // bits: "1270.10" and 1270.1 both become 127010.
  return qRound64(brutto * 100) == qRound64(szamla.BRUTTO * 100);
}

bool TNavUnit::BekuldottErvenytelenitesEllenorzesOk(const QString& xml, const BekuldottSzamla& szamla) {
  const QString hivatkozas = ReadTagFromStr(xml, QStringLiteral("<annulmentReference>")).trimmed();
  // The emptiness test keeps an XML without a reference from matching an invoice whose number is
  // empty.
  if (hivatkozas.isEmpty() || hivatkozas.compare(szamla.SZAMLASZAM, Qt::CaseInsensitive) != 0) return false;
  // The annulment code is compared only if the invoice has one; otherwise the matching reference
  // is enough.
  return szamla.ErvenytelenitesKod.isEmpty() ||
         ReadTagFromStr(xml, QStringLiteral("<annulmentCode>")).trimmed().compare(szamla.ErvenytelenitesKod,
                                                                                  Qt::CaseInsensitive) == 0;
}
