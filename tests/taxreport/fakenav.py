#!/usr/bin/env python3
"""A local stand-in for the tax authority's online invoice API 3.0, over HTTPS on loopback.

Started by the tests with the folder that holds the test CA's server certificate (good.pem,
good.key) and the folder of the authority's published schemas. Prints {"port": N} when ready
and ends when its standard input closes.

What it does, as the authority's documentation describes the service:
  * every request is validated against validate-api.xsd with xmllint; a violation is answered
    with SCHEMA_VIOLATION (HTTP 400), as the service does;
  * the user block is checked against the configured technical users: login and tax number
    (INVALID_SECURITY_USER), password hash (INVALID_SECURITY_USER), timestamp within a day
    (INVALID_TIMESTAMP), request id unique per tax number (REQUEST_ID_NOT_UNIQUE) and the
    request signature (INVALID_REQUEST_SIGNATURE);
  * tokenExchange issues a token encrypted with the user's exchange key (AES-128-ECB, PKCS#7),
    valid for 5 minutes and accepted once by manageInvoice/manageAnnulment;
  * received invoices are kept with their transaction ids; a transaction moves RECEIVED ->
    PROCESSING -> DONE or ABORTED (ABORTED with technical messages when the invoice data fail
    validate-data.xsd) along the configured path, one step per status query; an annulment
    waits for approval (VERIFICATION_PENDING) and is then VERIFICATION_DONE;
  * queryInvoiceData, queryTransactionList (paged) and queryTaxpayer answer from what it holds
    and from the configured taxpayer table.

The test steers it through <dir>/control.json, read again whenever it changed:
  generation     a new value forgets every transaction, token and request id
  users          [{login, password, sign_key, exchange_key, tax_number}]
  taxpayers      {"12345678": {"valid": true, "name": ..., "short_name": ..., "vat_code": ...,
                  "county_code": ..., "incorporation": ..., "addresses": [{"type": "HQ", ...}]}}
  status_path    states reported before the final one (default [])
  annulment_path annulment states before VERIFICATION_DONE (default ["VERIFICATION_PENDING"])
  messages       {"invoice number": [{"result": "WARN", "code": ..., "message": ...}]}
  page_size      transactions per list page (default 100)
  known          [{"invoice_number", "invoice_data" (Base64), "transaction_id"}] already held
  scripts        [{"id": 1, "op": "manageInvoice" or "*", "action": ...}], each used once:
                 for the e-invoice upload (op "upload", path /eszamlaupload.php) "noname" or
                 "refuse"; for the API:
                 "drop" (the request is processed, the answer never sent), "http500",
                 "slow:<ms>", "hang", "malformed", "notxml", "othernamespace", "truncated",
                 "big:<MB>", "error:<CODE>", "cutafter:<text>" (a whole HTTP answer whose body
                 ends right after the first <text>), "notfound" (queryInvoiceData: the
                 invoice is not found, as while the authority has not processed it yet)
A second report of an invoice number the authority holds valid is aborted with
INVOICE_NUMBER_NOT_UNIQUE; an annulment of an invoice whose annulment is pending or done is
refused with ANNULMENT_IN_PROGRESS.
Every request is logged to <dir>/requests.jsonl (operation, schema verdict, answer status) and
the held transactions to <dir>/state.json.
"""
import argparse
import base64
import datetime
import email.parser
import email.policy
import hashlib
import http.server
import json
import os
import random
import secrets
import ssl
import string
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "helpers"))
from fakeserver import TlsServer  # noqa: E402  (the helper tests' HTTPS listener)

API = "http://schemas.nav.gov.hu/OSA/3.0/api"
COMMON = "http://schemas.nav.gov.hu/NTCA/1.0/common"
BASE = "http://schemas.nav.gov.hu/OSA/3.0/base"
NS = {"api": API, "common": COMMON}

OPERATIONS = ("tokenExchange", "manageInvoice", "manageAnnulment", "queryTransactionStatus", "queryInvoiceData",
              "queryTransactionList", "queryTaxpayer")
lock = threading.Lock()
args = None
control = {}
control_mtime = None
used_scripts = set()
state = {"generation": None, "tokens": {}, "request_ids": set(), "transactions": {}, "order": []}


def now_utc():
    return datetime.datetime.now(datetime.timezone.utc)


def ts(t=None):
    t = t or now_utc()
    return t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (t.microsecond // 1000)


def one_line(s):
    """Texts of the answer's messages are single lines of at most 1024 characters."""
    return " ".join(str(s).split())[:1000]


def esc(s):
    return (str(s).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def load_control():
    global control, control_mtime
    path = os.path.join(args.dir, "control.json")
    try:
        m = os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return
    if m == control_mtime:
        return
    with open(path, encoding="utf-8") as f:
        control = json.load(f)
    control_mtime = m
    if control.get("generation") != state["generation"]:
        state.update(generation=control.get("generation"), tokens={}, request_ids=set(),
                     transactions={}, order=[])
        used_scripts.clear()
        for k in control.get("known", []):
            add_transaction(k["transaction_id"], "CREATE", base64.b64decode(k["invoice_data"]),
                            k["invoice_number"], "", {}, final=True)


def xmllint(schema, data):
    """None when the document is valid, else xmllint's complaint."""
    if not args.schemas:
        return None
    with tempfile.NamedTemporaryFile(suffix=".xml", delete=False) as f:
        f.write(data)
        name = f.name
    try:
        p = subprocess.run(["xmllint", "--noout", "--schema", os.path.join(args.schemas, schema), name],
                           capture_output=True, timeout=60)
        return None if p.returncode == 0 else p.stderr.decode("utf-8", "replace").replace(name, "request")
    finally:
        os.unlink(name)


def write_state():
    out = {tid: {k: v for k, v in t.items() if k not in ("data", "original")} for tid, t in state["transactions"].items()}
    with open(os.path.join(args.dir, "state.json.tmp"), "w", encoding="utf-8") as f:
        json.dump(out, f)
    os.replace(os.path.join(args.dir, "state.json.tmp"), os.path.join(args.dir, "state.json"))


def log(entry):
    with open(os.path.join(args.dir, "requests.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def software():
    return ("<software><softwareId>HU12345676S1000001</softwareId><softwareName>NAV teszt</softwareName>"
            "<softwareOperation>ONLINE_SERVICE</softwareOperation><softwareMainVersion>3.0</softwareMainVersion>"
            "<softwareDevName>NAV</softwareDevName><softwareDevContact>nav@example.invalid</softwareDevContact>"
            "</software>")


def answer_xml(root, request_id, body="", func="OK", error_code=None, message=None, extra_after_software=""):
    result = "<common:funcCode>%s</common:funcCode>" % func
    if error_code:
        result += "<common:errorCode>%s</common:errorCode>" % esc(error_code)
    if message:
        result += "<common:message>%s</common:message>" % esc(one_line(message))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<%s xmlns="%s" xmlns:common="%s" xmlns:base="%s">'
            "<common:header><common:requestId>%s</common:requestId><common:timestamp>%s</common:timestamp>"
            "<common:requestVersion>3.0</common:requestVersion><common:headerVersion>1.0</common:headerVersion>"
            "</common:header><common:result>%s</common:result>%s%s%s</%s>"
            % (root, API, COMMON, BASE, esc(request_id or "UNKNOWN"), ts(), result, software(),
               extra_after_software, body, root)).encode("utf-8")


class ApiError(Exception):
    def __init__(self, code, message, status=400, technical=""):
        super().__init__(code)
        self.code, self.message, self.status, self.technical = code, message, status, technical


def error_answer(request_id, e):
    return e.status, answer_xml("GeneralErrorResponse", request_id, func="ERROR", error_code=e.code,
                                message=e.message, extra_after_software=e.technical)


def text(el, path):
    x = el.find(path, NS)
    return x.text if x is not None and x.text is not None else ""


def sha3(s):
    return hashlib.sha3_512(s.encode("utf-8")).hexdigest().upper()


def check_user(root, op):
    login = text(root, "common:user/common:login")
    tax = text(root, "common:user/common:taxNumber")
    users = [u for u in control.get("users", []) if u["login"] == login and u["tax_number"] == tax]
    if not users:
        raise ApiError("INVALID_SECURITY_USER", "Helytelen authentikációs adatok", 401)
    user = users[0]
    if text(root, "common:user/common:passwordHash").upper() != hashlib.sha512(user["password"].encode("utf-8")).hexdigest().upper():
        raise ApiError("INVALID_SECURITY_USER", "Helytelen authentikációs adatok", 401)
    stamp = text(root, "common:header/common:timestamp")
    try:
        t = datetime.datetime.strptime(stamp, "%Y-%m-%dT%H:%M:%S.%fZ").replace(tzinfo=datetime.timezone.utc)
    except ValueError:
        raise ApiError("INVALID_TIMESTAMP", "Érvénytelen időbélyeg")
    if abs((now_utc() - t).total_seconds()) > 86400:
        raise ApiError("INVALID_TIMESTAMP", "Az időbélyeg kívül esik a megengedett időablakon")
    request_id = text(root, "common:header/common:requestId")
    key = (tax, request_id)
    if key in state["request_ids"]:
        raise ApiError("REQUEST_ID_NOT_UNIQUE", "A requestId már fel lett használva")
    state["request_ids"].add(key)
    digits = "".join(c for c in stamp if c.isdigit())[:14]
    partial = ""
    if op == "manageInvoice":
        for o in root.findall("api:invoiceOperations/api:invoiceOperation", NS):
            partial += sha3(text(o, "api:invoiceOperation") + text(o, "api:invoiceData"))
    elif op == "manageAnnulment":
        for o in root.findall("api:annulmentOperations/api:annulmentOperation", NS):
            partial += sha3(text(o, "api:annulmentOperation") + text(o, "api:invoiceAnnulment"))
    expected = sha3(request_id + digits + user["sign_key"] + partial)
    if text(root, "common:user/common:requestSignature").upper() != expected:
        raise ApiError("INVALID_REQUEST_SIGNATURE", "Helytelen kérés aláírás")
    return user


def encrypt_token(token, key):
    data = token.encode("ascii")
    pad = 16 - len(data) % 16
    data += bytes([pad]) * pad
    enc = Cipher(algorithms.AES(key.encode("utf-8")), modes.ECB()).encryptor()
    return base64.b64encode(enc.update(data) + enc.finalize()).decode("ascii")


def use_token(root, user):
    token = text(root, "api:exchangeToken")
    t = state["tokens"].get(token)
    if not t or t["login"] != user["login"] or t["used"] or time.time() > t["until"]:
        raise ApiError("INVALID_EXCHANGE_TOKEN", "Érvénytelen vagy lejárt token")
    t["used"] = True


def new_transaction_id():
    return "".join(random.choice(string.ascii_uppercase + string.digits) for _ in range(16))


def invoice_number_of(data):
    try:
        return ET.fromstring(data).findtext(".//{http://schemas.nav.gov.hu/OSA/3.0/data}invoiceNumber") or ""
    except ET.ParseError:
        return ""


def add_transaction(tid, operation, data, number, login, user, final=False, annulment=False, original=b""):
    t = {"operation": operation, "invoice_number": number, "login": login or "", "queries": 0,
         "annulment": annulment, "ins": ts(), "data": base64.b64encode(data).decode("ascii"),
         "original": base64.b64encode(original).decode("ascii"), "final": final}
    if annulment:
        t["problem"] = xmllint("validate-annulment.xsd", data)
    else:
        t["problem"] = None if final else xmllint("validate-data.xsd", data)
    state["transactions"][tid] = t
    state["order"].append(tid)
    return t


def annulled(number):
    return any(x["annulment"] and x["invoice_number"] == number and x.get("status") == "VERIFICATION_DONE"
               for x in state["transactions"].values())


def held_before(t):
    """An earlier valid report of the same invoice number (processed or still being processed)."""
    for tid in state["order"]:
        x = state["transactions"][tid]
        if x is t:
            return False
        if (not x["annulment"] and x["operation"] == "CREATE" and x["invoice_number"] == t["invoice_number"]
                and x.get("status") != "ABORTED" and not annulled(x["invoice_number"])):
            return True
    return False


def processing_result(t):
    """The state of a transaction at this query, one step further each time."""
    t["queries"] += 1
    if t["annulment"]:
        path = control.get("annulment_path", ["VERIFICATION_PENDING"])
        status = path[t["queries"] - 1] if t["queries"] <= len(path) else "VERIFICATION_DONE"
        if status in ("RECEIVED", "PROCESSING"):
            return status, "", None
        if t["problem"]:
            status = "NOT_VERIFIABLE"
        return "DONE", "", status
    path = control.get("status_path", [])
    if t["queries"] <= len(path):
        return path[t["queries"] - 1], "", None
    if t["problem"]:
        msg = ("<technicalValidationMessages><common:validationResultCode>ERROR</common:validationResultCode>"
               "<common:validationErrorCode>SCHEMA_VIOLATION</common:validationErrorCode>"
               "<common:message>%s</common:message></technicalValidationMessages>" % esc(one_line(t["problem"])))
        return "ABORTED", msg, None
    if t["operation"] == "CREATE" and held_before(t):
        msg = ("<businessValidationMessages><validationResultCode>ERROR</validationResultCode>"
               "<validationErrorCode>INVOICE_NUMBER_NOT_UNIQUE</validationErrorCode>"
               "<message>A szamlaszam mar szerepel a rendszerben</message></businessValidationMessages>")
        return "ABORTED", msg, None
    msgs = ""
    for m in control.get("messages", {}).get(t["invoice_number"], []):
        msgs += ("<businessValidationMessages><validationResultCode>%s</validationResultCode>"
                 "<validationErrorCode>%s</validationErrorCode><message>%s</message></businessValidationMessages>"
                 % (esc(m["result"]), esc(m["code"]), esc(m.get("message", "-"))))
    final = "ABORTED" if any(m["result"] == "ERROR" for m in control.get("messages", {}).get(t["invoice_number"], [])) else "DONE"
    return final, msgs, None


def address_xml(a):
    parts = "<base:countryCode>%s</base:countryCode>" % esc(a.get("country", "HU"))
    parts += "<base:postalCode>%s</base:postalCode><base:city>%s</base:city>" % (esc(a["postal_code"]), esc(a["city"]))
    parts += "<base:streetName>%s</base:streetName><base:publicPlaceCategory>%s</base:publicPlaceCategory>" % (
        esc(a["street"]), esc(a["category"]))
    for k in ("number", "building", "staircase", "floor", "door", "lotNumber"):
        if a.get(k):
            parts += "<base:%s>%s</base:%s>" % (k, esc(a[k]), k)
    return ("<taxpayerAddressItem><taxpayerAddressType>%s</taxpayerAddressType><taxpayerAddress>%s"
            "</taxpayerAddress></taxpayerAddressItem>" % (a.get("type", "HQ"), parts))


def handle(op, root, request_id, action=None):
    user = check_user(root, op)
    if op == "tokenExchange":
        token = secrets.token_hex(16) + "-" + secrets.token_hex(7) + "a"
        until = time.time() + 300
        state["tokens"][token] = {"login": user["login"], "used": False, "until": until}
        body = ("<encodedExchangeToken>%s</encodedExchangeToken><tokenValidityFrom>%s</tokenValidityFrom>"
                "<tokenValidityTo>%s</tokenValidityTo>" % (encrypt_token(token, user["exchange_key"]), ts(),
                                                          ts(now_utc() + datetime.timedelta(minutes=5))))
        return "TokenExchangeResponse", body
    if op == "manageInvoice":
        use_token(root, user)
        tid = new_transaction_id()
        for o in root.findall("api:invoiceOperations/api:invoiceOperation", NS):
            data = base64.b64decode(text(o, "api:invoiceData"))
            add_transaction(tid, text(o, "api:invoiceOperation"), data, invoice_number_of(data), user["login"], user,
                            original=ET.tostring(root))
        return "ManageInvoiceResponse", "<transactionId>%s</transactionId>" % tid
    if op == "manageAnnulment":
        use_token(root, user)
        tid = new_transaction_id()
        for o in root.findall("api:annulmentOperations/api:annulmentOperation", NS):
            data = base64.b64decode(text(o, "api:invoiceAnnulment"))
            try:
                number = ET.fromstring(data).findtext("{http://schemas.nav.gov.hu/OSA/3.0/annul}annulmentReference") or ""
            except ET.ParseError:
                number = ""
            if any(x["annulment"] and x["invoice_number"] == number
                   and x.get("status") not in ("VERIFICATION_REJECTED", "NOT_VERIFIABLE")
                   for x in state["transactions"].values()):
                raise ApiError("ANNULMENT_IN_PROGRESS", "A számlára már van folyamatban lévő vagy elfogadott "
                               "technikai érvénytelenítés")
            add_transaction(tid, "ANNUL", data, number, user["login"], user, annulment=True, original=ET.tostring(root))
        return "ManageAnnulmentResponse", "<transactionId>%s</transactionId>" % tid
    if op == "queryTransactionStatus":
        tid = text(root, "api:transactionId")
        t = state["transactions"].get(tid)
        if not t:
            return "QueryTransactionStatusResponse", ""
        status, msgs, annul = processing_result(t)
        t["status"] = annul or status
        res = "<processingResult><index>1</index><invoiceStatus>%s</invoiceStatus>%s" % (status, msgs)
        res += "<compressedContentIndicator>false</compressedContentIndicator>"
        if text(root, "api:returnOriginalRequest") == "true":
            res += "<originalRequest>%s</originalRequest>" % t["data"]
        res += "</processingResult>"
        res += "<originalRequestVersion>3.0</originalRequestVersion>"
        if annul:
            res += "<annulmentData><annulmentVerificationStatus>%s</annulmentVerificationStatus></annulmentData>" % annul
        return "QueryTransactionStatusResponse", "<processingResults>%s</processingResults>" % res
    if op == "queryInvoiceData":
        number = text(root, "api:invoiceNumberQuery/api:invoiceNumber")
        for tid in ([] if action == "notfound" else reversed(state["order"])):
            t = state["transactions"][tid]
            if not t["annulment"] and t["invoice_number"] == number:
                body = ("<invoiceDataResult><invoiceData>%s</invoiceData><auditData><insdate>%s</insdate>"
                        "<insCusUser>%s</insCusUser><source>XML</source><transactionId>%s</transactionId>"
                        "<index>1</index><originalRequestVersion>3.0</originalRequestVersion></auditData>"
                        "<compressedContentIndicator>false</compressedContentIndicator></invoiceDataResult>"
                        % (t["data"], t["ins"], esc(t["login"] or "ismeretlen"), tid))
                return "QueryInvoiceDataResponse", body
        return "QueryInvoiceDataResponse", ""
    if op == "queryTransactionList":
        page = int(text(root, "api:page") or "1")
        frm = text(root, "api:insDate/api:dateTimeFrom")
        to = text(root, "api:insDate/api:dateTimeTo")
        ids = [tid for tid in state["order"] if frm <= state["transactions"][tid]["ins"] <= to
               and state["transactions"][tid]["login"]]
        size = int(control.get("page_size", 100))
        pages = max(1, (len(ids) + size - 1) // size)
        body = "<transactionListResult><currentPage>%d</currentPage><availablePage>%d</availablePage>" % (page, pages)
        for tid in ids[(page - 1) * size: page * size]:
            t = state["transactions"][tid]
            body += ("<transaction><insDate>%s</insDate><insCusUser>%s</insCusUser><source>XML</source>"
                     "<transactionId>%s</transactionId><requestStatus>FINISHED</requestStatus>"
                     "<technicalAnnulment>%s</technicalAnnulment><originalRequestVersion>3.0</originalRequestVersion>"
                     "<itemCount>1</itemCount></transaction>"
                     % (t["ins"], esc(t["login"]), tid, "true" if t["annulment"] else "false"))
        return "QueryTransactionListResponse", body + "</transactionListResult>"
    if op == "queryTaxpayer":
        tax = text(root, "api:taxNumber")
        p = control.get("taxpayers", {}).get(tax)
        if p is None:
            return "QueryTaxpayerResponse", "<infoDate>%s</infoDate>" % ts()
        if not p.get("valid", True):
            return "QueryTaxpayerResponse", "<infoDate>%s</infoDate><taxpayerValidity>false</taxpayerValidity>" % ts()
        data = "<taxpayerName>%s</taxpayerName>" % esc(p["name"])
        if p.get("short_name"):
            data += "<taxpayerShortName>%s</taxpayerShortName>" % esc(p["short_name"])
        data += "<taxNumberDetail><base:taxpayerId>%s</base:taxpayerId>" % tax
        if p.get("vat_code"):
            data += "<base:vatCode>%s</base:vatCode>" % p["vat_code"]
        if p.get("county_code"):
            data += "<base:countyCode>%s</base:countyCode>" % p["county_code"]
        data += "</taxNumberDetail><incorporation>%s</incorporation>" % p.get("incorporation", "ORGANIZATION")
        if p.get("addresses"):
            data += "<taxpayerAddressList>%s</taxpayerAddressList>" % "".join(address_xml(a) for a in p["addresses"])
        return "QueryTaxpayerResponse", ("<infoDate>%s</infoDate><taxpayerValidity>true</taxpayerValidity>"
                                         "<taxpayerData>%s</taxpayerData>" % (ts(), data))
    raise ApiError("INVALID_OPERATION", "Ismeretlen művelet", 404)


def script_for(op):
    for s in control.get("scripts", []):
        if s["id"] not in used_scripts and s.get("op") in (op, "*"):
            used_scripts.add(s["id"])
            return s["action"]
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.path == "/eszamlaupload.php":
            return self.upload(body)
        # Operation names are recognised without regard to case.
        asked = self.path.rsplit("/", 1)[-1]
        op = {o.lower(): o for o in OPERATIONS}.get(asked.lower(), asked)
        with lock:
            load_control()
            action = script_for(op)
            code, answer, entry = self.process(op, body, action)
            write_state()
            entry["action"] = action
            log(entry)
        self.deliver(code, answer, action)

    def upload(self, body):
        """The maker's e-invoice service: stores the PDF when the checksum holds."""
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + self.headers.get("Content-Type", "").encode() + b"\r\n\r\n" + body)
        fields, pdf = {}, b""
        for part in msg.iter_parts():
            name = part.get_param("name", header="content-disposition")
            if name == "fileToUpload":
                pdf = part.get_payload(decode=True)
            else:
                fields[name] = part.get_payload(decode=True).decode("utf-8")
        with lock:
            load_control()
            action = script_for("upload")
        digest = hashlib.sha256(("%s|%s|%s" % (fields.get("hash"), fields.get("bizonylatszam"), fields.get("adoszam")))
                                .encode("utf-8")).digest()
        checksum = int.from_bytes(digest[:4], "big", signed=True) or 1
        ok = (str(checksum) == fields.get("checksum") and
              hashlib.sha256(pdf).hexdigest().upper() == fields.get("hash", "").upper())
        with lock:
            log({"op": "upload", "fields": fields, "ok": ok, "action": action})
        if action == "noname":
            answer = b"UPLOADRESULTCODE 300\r\n"
        elif ok and action is None:
            answer = ("UPLOADRESULTCODE 300\r\n<targetfile>%s_%s_HASH%s.pdf</targetfile>"
                      % (fields["adoszam"], fields["bizonylatszam"], fields["hash"])).encode()
        else:
            answer = b"UPLOADRESULTCODE 500\r\nHibas ellenorzo osszeg"
        self.send_response(200, "OK")
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def process(self, op, body, action=None):
        entry = {"op": op, "path": self.path}
        request_id = None
        problem = xmllint("validate-api.xsd", body)
        entry["schema_error"] = problem
        try:
            root = ET.fromstring(body)
            request_id = text(root, "common:header/common:requestId")
        except ET.ParseError as e:
            problem = problem or str(e)
            root = None
        entry["request_id"] = request_id
        try:
            if problem:
                technical = ("<technicalValidationMessages><common:validationResultCode>ERROR"
                             "</common:validationResultCode><common:validationErrorCode>SCHEMA_VIOLATION"
                             "</common:validationErrorCode><common:message>%s</common:message>"
                             "</technicalValidationMessages>" % esc(one_line(problem)))
                raise ApiError("SCHEMA_VIOLATION", "Séma hiba", 400, technical)
            expected_root = op[0].upper() + op[1:] + "Request"
            if root.tag != "{%s}%s" % (API, expected_root):
                raise ApiError("INVALID_REQUEST", "A kérés gyökéreleme nem a művelethez tartozik", 400)
            name, content = handle(op, root, request_id, action)
            entry["code"] = 200
            code, answer = 200, answer_xml(name, request_id, content)
        except ApiError as e:
            entry["code"] = e.status
            entry["error"] = e.code
            code, answer = error_answer(request_id, e)
        # The fake's own answers keep to the published shapes too.
        entry["answer_schema_error"] = xmllint("validate-api.xsd", answer)
        return code, answer, entry

    def deliver(self, code, answer, action):
        reason = {200: "OK", 400: "Bad Request", 401: "Unauthorized", 404: "Not Found", 500: "Internal Server Error"}
        if action:
            kind, _, arg = action.partition(":")
            if kind == "drop":
                self.close_connection = True
                self.connection.close()
                return
            if kind == "hang":
                time.sleep(3600)
                return
            if kind == "slow":
                time.sleep(int(arg) / 1000.0)
            elif kind == "http500":
                code, answer = 500, b"<html><body>Internal Server Error</body></html>"
            elif kind == "malformed":
                answer = answer[: len(answer) // 2] + b"<<<&&&"
            elif kind == "cutafter":
                at = answer.find(arg.encode("utf-8"))
                if at >= 0:
                    answer = answer[: at + len(arg.encode("utf-8"))]
            elif kind == "notxml":
                answer = b"Ez nem XML, hanem egy karbantartasi oldal."
            elif kind == "othernamespace":
                answer = answer.replace(API.encode(), b"http://example.invalid/masik")
            elif kind == "big":
                filler = b"<!--" + b"x" * 1022 + b"-->"
                size = int(arg) * 1024 * 1024
                self.send_response(code, reason.get(code, ""))
                self.send_header("Content-Type", "application/xml;charset=UTF-8")
                self.send_header("Content-Length", str(size + len(answer)))
                self.end_headers()
                self.wfile.write(answer)
                for _ in range(size // len(filler)):
                    self.wfile.write(filler)
                self.wfile.write(b" " * (size % len(filler)))
                return
            elif kind == "truncated":
                self.send_response(code, reason.get(code, ""))
                self.send_header("Content-Length", str(len(answer) + 1000))
                self.end_headers()
                self.wfile.write(answer[: len(answer) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            elif kind == "error":
                code, answer = error_answer(None, ApiError(arg, "Hiba: " + arg, 500 if arg == "OPERATION_FAILED" else 400))
        self.send_response(code, reason.get(code, ""))
        self.send_header("Content-Type", "application/xml;charset=UTF-8")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--schemas", default="")
    args = parser.parse_args()
    open(os.path.join(args.dir, "requests.jsonl"), "w").close()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(os.path.join(args.dir, "good.pem"), os.path.join(args.dir, "good.key"))
    server = TlsServer("nav", ctx, Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps({"port": server.server_address[1]}), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
