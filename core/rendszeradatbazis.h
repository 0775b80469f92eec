#pragma once
// The tables of the system database "ok_brenvik_rendszer": companies, rights and users.
class Folyamatjelzo;

// The check that start-up runs on RendszerConnection right after the system database is open:
// missing tables are created, older ones gain their later columns, an empty user table gets
// the administrator. False at the first failure (each failure is shown where it happens).
bool RendszerTablakEllenorzese(Folyamatjelzo* jelzo);
