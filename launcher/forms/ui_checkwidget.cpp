// form of CheckWidget
