// What a start tells of the pages that runs which ended left waiting for
// the print server.
#pragma once

#include "camera/download_leftovers.h"

// Tells, once, each page a run that ended left in the wait folder (it ended
// before the server took the page: a kill, a power cut, a quit cut short),
// in the folder of each run no running copy holds, and in the wait folder
// itself, where older runs kept them, while no running copy of those holds
// it: a page file goes to the rescue folder, a record goes, each said with
// where the page is kept and whether it was handed to the server (it may
// have printed it) or not sent, or not made; none is sent again. A page file
// whose write was killed is finished or, cut short, removed, as
// RecoverPrintCopies does; a page whose record names the file it was being
// written as (NamePageInRecord) is told once, by what is left of that file:
// whole, as the page (a "JPEG copy only" page's copy as kept, never as a
// page for the print server), else as its photos. Lines as
// RecoverPrintCopiesAtStart gives them, not yet said.
LeftoversSaid TellPagesLeftWaiting();
