INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES ('Számla','Számla','Tisztelt Partnerünk!'||chr(13)||chr(10)||chr(13)||chr(10)||'Mellékelten küldjük a számlát, melyet mindenképpen nyomtasson ki és adja le könyvelője részére. A számla aláírás és pecsét nélkül is hiteles!'||chr(13)||chr(10)||chr(13)||chr(10)||'Üdvözlettel,')
GO
INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES ('Elektronikus számla','Elektronikus számla','Tisztelt Partnerünk!'||chr(13)||chr(10)||chr(13)||chr(10)||'Mellékelten küldjük az elektronikus számlát, melyet elektronikus formában szükséges megőriznie a fájl nevében található HASH kóddal együtt (ezért ne nevezze át a fájlt a mentést követően)!'||chr(13)||chr(10)||chr(13)||chr(10)||'Üdvözlettel,')
GO
INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES ('Teljesítési igazolás','Teljesítési igazolás','Tisztelt Partnerünk!'||chr(13)||chr(10)||chr(13)||chr(10)||'Mellékelten küldjük az általunk elvégzett feladatokat részletező teljesítési igazolás dokumentum előkészítését.'||chr(13)||chr(10)||chr(13)||chr(10)||'Kérjük, hogy a dokumentumot nyomtassák ki két példányban és cégszerű aláírással hitelesítsék azt, majd mindkét aláírt példányt postai úton jutassák vissza részünkre.'||chr(13)||chr(10)||chr(13)||chr(10)||'Üdvözlettel,')
GO
DELETE FROM BEALLITASOK WHERE CIM LIKE 'Emailsablon %'
GO
INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Emailsablon Számla küldése','1')
GO
INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Emailsablon Elektronikus számla küldése','2')
GO
INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Emailsablon Teljesítési igazolás küldése','3')
GO
