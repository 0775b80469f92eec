#include "reports/ablakok.h"

#include "core/emailatadas.h"
#include "reports/emailkuldes.h"

void ReportsAblakokRegisztralasa() { EmailKuldoRegisztral(EmailKuldoAblak); }
